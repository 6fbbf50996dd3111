// What the game asks of the player at its key waits, in one word: a host
// without a keyboard (the page's keys on a touch screen) offers exactly the
// keys that answer it, labelled with what they do there.
#pragma once

namespace platform {

enum class Question {
    nothing,        // no key is read: start-up, the credits rolling, the death screen
    mapKeys,        // the map: arrows move, F1 shows the help, Escape ends the game,
                    // any other key passes a turn
    battleCommand,  // a battle's command: the arrows choose, Escape asks whether to quit
    number,         // a typed number: digits, Backspace and Enter (inputNumber names it)
    quitQuestion,   // "y" ends the game, "n" goes back to the battle, any other key
                    // rolls the credits
    anyKey,         // any key goes on
};

// Names what the following waits read, until the game names something else;
// the game says it just before the wait that reads it. Nothing the player sees
// or types changes on a keyboard.
void asking(Question question);

}  // namespace platform
