// A canvas text element: UTF-8 text laid out in the element's rect (alignment, optional word
// wrap, line spacing) in its colour. With bestFit a line too wide for the rect shrinks to fit,
// down to minFontSize, and at that floor wraps between words (LabelFit). fontSize is in canvas units, so text grows with the
// canvas scale; glyphs are rasterized at the final pixel size to stay sharp. Lines that do not
// fit overflow the rect (no clipping). A null font means DejaVu Sans. The element is drawn
// upright even when half turned, unless followHalfTurn is set: then a half-turned element's
// text turns with it, so it reads the right way up for the player across the screen.
#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace tf {

class Text : public Graphic {
  TF_COMPONENT(Text)

 public:
  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  float lineSpacing = 1;
  bool bestFit = false;
  int minFontSize = 10;
  bool followHalfTurn = false;

  void SetText(std::string t) { text = std::move(t); }
  TextSettings settings() const;
  // Size the text needs: unwrapped width, and height wrapped into the current rect width
  // (wordWrap on) in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  void Populate(Draw2D& list, const UiGeometry& geometry) override;

  static void Fields(FieldTable<Text>& t);
};

}  // namespace tf
