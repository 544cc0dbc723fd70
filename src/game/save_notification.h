#pragma once
// A save notice that stands on its own (for level events): it fades in, stays for the
// given time, then fades out while it is hidden.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class SaveNotification : public dusk::Component {
    DUSK_COMPONENT(SaveNotification)
public:
    dusk::Ref<dusk::GameObject> saveNotification;
    bool isFaded = false;
    dusk::Ref<dusk::Image> s_image;
    dusk::Ref<dusk::Text> s_text;

    void start() override;
    void ShowSaveNotification(float time);

private:
    dusk::Routine Show(float time);
};
