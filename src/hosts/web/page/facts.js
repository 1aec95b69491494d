// The quiz's facts that the page needs before the program runs.
export const screen = { width: 640, height: 480 };
