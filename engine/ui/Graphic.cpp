/*
 * Registers the two saved fields common to drawn elements, leaving the tint out.
 */
#include "engine/ui/Graphic.h"

namespace tf {

void Graphic::Fields(FieldTable<Graphic>& t) {
  t.Add("color", &Graphic::color);
  t.Add("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace tf
