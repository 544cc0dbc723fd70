/*
 * Registers the examinable object's fields by name; InteractManager asks for "isUsable" by that
 * very text, so a rename has to reach both.
 */
#include "src/interaction/examine_item.h"

void ExamineItem::reflect(dusk::Reflector<ExamineItem>& r) {
    r.field("examineDistance", &ExamineItem::examineDistance);
    r.field("examineSound", &ExamineItem::examineSound);
    r.field("isUsable", &ExamineItem::isUsable);
    r.field("examineObjectName", &ExamineItem::examineObjectName);
    r.field("PaperReadTexts", &ExamineItem::PaperReadTexts);
    r.field("paperRotation", &ExamineItem::paperRotation);
}
