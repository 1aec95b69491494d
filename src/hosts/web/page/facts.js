// The quiz's facts that the page needs before the program runs.
// Written by tools/make_facts.py from src/quiz_facts.json: change them there.
export const screen = { width: 640, height: 480 };
export const mapArea = { left: 311, top: 0, right: 639, bottom: 399 };
export const marker = { size: 7, centreOffset: 3, xorColour: 12 };
export const markerSpacing = 8;
export const water = 1;
