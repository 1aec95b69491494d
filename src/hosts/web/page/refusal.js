// The page cannot start: why, beside the canvas, and for a link that does
// not work, the way to a plain game.
import { plainAddress } from "./links.js";

export function showRefusal(document, reason, heading) {
  const $ = id => document.getElementById(id);
  $("reason").textContent = reason;
  const link = $("plain-game");
  link.href = plainAddress(document.location.href);
  link.hidden = Boolean(heading);
  if (heading) $("heading").textContent = heading;
  $("message").hidden = false;
  $("screen").dataset.state = "error";
}
