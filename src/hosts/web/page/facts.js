// The quiz's facts that the page needs before the program runs.
// Written by tools/make_facts.py from src/quiz_facts.json: change them there.
export const screen = { width: 640, height: 480 };
export const mapArea = { left: 311, top: 0, right: 639, bottom: 399 };
export const marker = { size: 7, centreOffset: 3, xorColour: 12 };
export const markerSpacing = 8;
export const water = 1;
// Each region as the results file names it, with its place files.
export const regions = [
  { label: "NEDERLAND", countryFile: "", cityFile: "zarvdat1.dat" },
  { label: "EUROPA", countryFile: "zarvlan5.dat", cityFile: "zarvdat6.dat" },
  { label: "AFRIKA", countryFile: "zarvlan4.dat", cityFile: "zarvdat5.dat" },
  { label: "AZIë", countryFile: "zarvlan3.dat", cityFile: "zarvdat4.dat" },
  { label: "NOORD-AMERIKA", countryFile: "zarvlan1.dat", cityFile: "zarvdat2.dat" },
  { label: "ZUID-AMERIKA", countryFile: "zarvlan2.dat", cityFile: "zarvdat3.dat" },
];
