// The page's half of the browser host: the picture, the keys and taps it
// queues for the program, the switches beside the picture, and the program
// and its data unpacked from the page. The program calls its `requests` and
// tells it its `messages` (contract.js).
import { startKeys } from "./keys.js";
import { startLoader, unpacked } from "./loader.js";
import { offerOffline } from "./offline.js";
import { startPicture } from "./picture.js";
import { startModeSwitch } from "./pointing.js";
import { startReader } from "./reader.js";
import { showRefusal } from "./refusal.js";
import { currentQuiz } from "./results_store.js";
import { startStopQuestion } from "./stop_question.js";
import { stored } from "./storage.js";
import { startSwitches } from "./switches.js";

export function startPage(document, window) {
  const picture = startPicture(document, window);
  const keys = startKeys(document, document.getElementById("pad"), document.getElementById("picture"),
                         startStopQuestion(document, () => currentQuiz() !== null));
  const switches = startSwitches(document, window);
  const mode = startModeSwitch(document, window);
  function refuse(reason, heading) {
    keys.stop();
    showRefusal(document, reason, heading);
  }
  // A school's Content-Security-Policy may refuse WebAssembly: then it is
  // not the browser's fault, and the school's web admin can mend it.
  let wasmRefused = false;
  document.addEventListener("securitypolicyviolation", event => {
    if (event.blockedURI === "wasm-eval") wasmRefused = true;
  });
  function cannotPlay(error) {
    console.warn(error);
    if (wasmRefused || /Content.Security.Policy|\bCSP\b/i.test(String(error))) {
      refuse("Daardoor kan de quiz hier niet starten. De beheerder van de website kan 'wasm-unsafe-eval' " +
             "toestaan; in de handleiding staat hoe.", "De server van de school staat WebAssembly niet toe.");
      return;
    }
    refuse("Probeer het in een nieuwere browser.", "Deze browser kan de quiz niet spelen.");
  }
  const loader = startLoader(document, cannotPlay);
  offerOffline(document, window);
  const reader = startReader(document);

  return {
    messages: {
      pageState: picture.mark,
      claimedKeys: message => keys.claim(message.keys),
      screenText: reader.screenText,
    },
    requests: {
      takeKey: keys.take,
      dropKeys: keys.drop,
      contrast: switches.contrast,
      setContrast: switches.setContrast,
      pointing: mode.pointing,
      // The Naam of the results panel, for the results rows.
      pupil: () => stored("naam") || "",
      dataReady: loader.dataReady,
      data: loader.data,
      refuse: reason => refuse(reason),
      show: picture.show,
    },
    // For the page's own parts: the module has been read: it is handed to
    // the compiler first, and the rest of the page's start (the remembered
    // switches, which read the storage; the focus, which lays the page out)
    // runs while it compiles.
    codeArrived() {
      loader.compile();
      switches.restore();
      mode.restore();
      document.getElementById("picture").focus({ preventScroll: true });
    },
    instantiate: loader.instantiate,
    contrast: switches.contrast,
    dataReady: loader.dataReady,
    unpacked: id => unpacked(document, id),
  };
}
