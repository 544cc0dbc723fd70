#pragma once
// What the rebinding component needs of the options menu that hosts its duplicate-key
// dialog. The menu lives in a module above this one, so it is reached through this face.
#include <string>

class RebindDialog {
public:
    // Shows the dialog asking about `keyName`, remembers the key for the answer and keeps
    // the menu's Apply and Back buttons from being pressed meanwhile.
    virtual void AskAboutDuplicate(const std::string& keyName) = 0;

protected:
    ~RebindDialog() = default;
};
