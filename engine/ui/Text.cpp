/*
 * Measures and draws a text element through PlaceText and DrawText, which share the settings built
 * here. Populate may first shrink or break the text with FitLabel, then draws it and, if asked,
 * turns the new vertices half round.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LabelFit.h"

#include <string>

namespace tf {

TextSettings Text::settings() const {
  TextSettings s;
  s.font = font;
  s.fontSize = static_cast<float>(fontSize);
  s.fontStyle = fontStyle;
  s.alignment = alignment;
  s.wordWrap = wordWrap;
  s.lineSpacing = lineSpacing;
  return s;
}

float Text::preferredWidth() const {
  std::shared_ptr<Font> f = font ? font : Font::Default();
  return f ? f->Styled(fontStyle).MeasureWidth(text, static_cast<float>(fontSize)) : 0;
}

// Uses the width from the last layout and the full fontSize, so bestFit shrinking is not counted.
// The zero rect height is harmless, as the placed height comes from the line count.
float Text::preferredHeight() const {
  float width = 0;
  if (auto* rt = GetComponent<RectTransform>()) width = rt->rect().width;
  Rect r(0, 0, wordWrap ? width : 0, 0);
  return PlaceText(text, settings(), r).height;
}

void Text::Populate(Draw2D& list, const UiGeometry& g) {
  if (text.empty()) return;
  // Starts at (0, 0) because the text is laid out from the top-left with y down; the screen
  // position is added as the offset when drawing.
  Rect layout(0, 0, g.local.width, g.local.height);
  // Taken before drawing, so the later turn affects this text's vertices and not those already in
  // the list.
  const size_t first = list.vertices().size();
  TextSettings s = settings();
  std::shared_ptr<Font> f = font ? font : Font::Default();
  std::string fitted;
  const std::string* shown = &text;
  if (bestFit && f && g.local.width > 0) {
    // Measures with the same styled face that PlaceText picks, so the fit matches what is drawn.
    const Font& face = f->Styled(fontStyle);
    FittedLabel fit = FitLabel(text, s.fontSize, static_cast<float>(minFontSize), g.local.width,
                               [&face](std::string_view line, float size) { return face.MeasureWidth(line, size); });
    s.fontSize = fit.size;
    if (fit.lines.size() > 1) {
      for (size_t i = 0; i < fit.lines.size(); ++i) fitted += (i ? "\n" : "") + fit.lines[i];
      // The breaks are already chosen; wrapping again could split an overlong word that FitLabel
      // kept whole.
      s.wordWrap = false;
      shown = &fitted;
    }
  }
  DrawText(list, *shown, s, layout, g.pixelScale(), {g.screen.x, g.screen.y}, drawColor());
  // Half turned on screen: both axes mirrored (an upright element has only y mirrored).
  if (followHalfTurn && g.toScreen.scale.x < 0 && g.toScreen.scale.y > 0)
    list.TurnHalfRound(first, {g.screen.x + g.screen.width * 0.5f, g.screen.y + g.screen.height * 0.5f});
}

void Text::Fields(FieldTable<Text>& t) {
  t.Base<Graphic>();
  t.Add("text", &Text::text);
  t.Add("font", &Text::font);
  t.Add("fontSize", &Text::fontSize);
  t.AddEnum("fontStyle", &Text::fontStyle, {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
  t.AddEnum("alignment", &Text::alignment, TextAnchorNames());
  t.Add("wordWrap", &Text::wordWrap);
  t.Add("lineSpacing", &Text::lineSpacing);
  t.Add("bestFit", &Text::bestFit);
  t.Add("minFontSize", &Text::minFontSize);
  t.Add("followHalfTurn", &Text::followHalfTurn);
}

TF_REGISTER_COMPONENT(Text);

}  // namespace tf
