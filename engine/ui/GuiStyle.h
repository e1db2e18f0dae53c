// How immediate-mode GUI text looks: GUIStyle (font, size, face, colour, alignment, wrapping,
// clipping) and GUISkin, the asset holding the label style plus named custom styles.
// Assets::Get<GUISkin>(name) loads assets/skins/<name>.json:
//   { "label": { "font": "DejaVuSans", "fontSize": 16, "fontStyle": "Bold",
//                "textColor": [1, 1, 1, 1] | "#rrggbb[aa]", "alignment": "MiddleCenter",
//                "wordWrap": true, "clipping": "Clip" },
//     "styles": { "title": { ...same keys... } } }
// Every key is optional. A skin's label starts from the default skin's label; its custom
// styles start from white text in the label's font and size. "Default" is built in (DejaVu Sans 16, white, upper-left, no
// wrap) unless assets/skins/Default.json exists. A file that is not valid JSON, or a key with a
// wrong value, is logged and falls back to those defaults.
// A default-constructed GUIStyle has black text, as styles made in code usually sit on light
// boxes; fontSize 0 means 16 and a null font means DejaVu Sans.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tf {

enum class TextClipping { Overflow, Clip };

struct GUIStyle {
  std::shared_ptr<Font> font;
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  Color textColor{0, 0, 0, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  TextClipping clipping = TextClipping::Overflow;

  static constexpr int kDefaultFontSize = 16;
  float effectiveFontSize() const { return fontSize > 0 ? static_cast<float>(fontSize) : kDefaultFontSize; }
  TextSettings settings() const;

  // Height of the text laid out into `width` (wrapped when wordWrap is on; one line per '\n'
  // otherwise), in GUI units.
  float CalcHeight(std::string_view text, float width) const;
  // Unwrapped width and height of the text.
  Vector2 CalcSize(std::string_view text) const;

  static void Fields(FieldTable<GUIStyle>& t);
};

class GUISkin : public Asset {
 public:
  GUIStyle label;
  std::map<std::string, GUIStyle, std::less<>> customStyles;

  // The named custom style, else the label style (logged once per missing name).
  const GUIStyle& GetStyle(std::string_view name) const;

  // DejaVu Sans 16, white, upper-left, no wrap.
  static std::shared_ptr<GUISkin> MakeDefault();
  // From JSON text (see the top of this file); errors are logged and give defaults.
  static std::shared_ptr<GUISkin> FromJson(std::string_view json, std::string name);
};

}  // namespace tf
