/*
 * Builds skins from JSON and measures text for a style. The registered loader reads a skin's file
 * by name and passes the text to FromJson, which starts from MakeDefault and lets ReadStyle
 * overwrite just the keys that are present and valid. A bad value is logged and the earlier one
 * stays, so FromJson returns a usable skin even for broken text. The measuring methods use the
 * same font face and size rules as the settings handed to the text drawer.
 */
#include "engine/ui/GuiStyle.h"

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <set>

namespace tf {

namespace {

using json = nlohmann::json;

// These name tables serve both the JSON reader and the field tables, so a renamed entry changes
// both formats.
const std::vector<std::pair<std::string, FontStyle>> kFontStyles = {{"Normal", FontStyle::Normal},
                                                                     {"Bold", FontStyle::Bold}};
const std::vector<std::pair<std::string, TextClipping>> kClippings = {{"Overflow", TextClipping::Overflow},
                                                                       {"Clip", TextClipping::Clip}};

template <typename E>
bool ReadEnum(const json& v, const std::vector<std::pair<std::string, E>>& names, E& out) {
  // Names must match exactly, including case. On failure out is untouched, so the style keeps the
  // value it had.
  if (!v.is_string()) return false;
  for (auto& [n, e] : names)
    if (n == v.get<std::string>()) {
      out = e;
      return true;
    }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColor(const json& v, Color& out) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Channels go into a local colour that is copied out only once all have been read, so a bad
    // one cannot leave out half changed. Alpha stays 1 when three channels are given. Array
    // numbers are stored as they are, without clamping.
    Color c{0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      c[static_cast<int>(i)] = v[i].get<float>();
    }
    out = c;
    return true;
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    Color c{0, 0, 0, 1};
    // Two digits make one channel: in "#ff8000", ff is 15 * 16 + 15 = 255, giving 1, 80 is 128,
    // giving about 0.5, and 00 gives 0. The length check above ensures that each pair is complete.
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      c[static_cast<int>(k)] = (hi * 16 + lo) / 255.0f;
    }
    out = c;
    return true;
  }
  return false;
}

void ReadStyle(const json& j, GUIStyle& style, const std::string& context) {
  if (!j.is_object()) {
    LogErrorF("{}: a style is an object of keys", context);
    return;
  }
  // Call this only for a key known to be present: indexing a const json object with a missing key
  // is undefined.
  auto bad = [&](const char* key) { LogErrorF("{}: bad value for '{}': {}", context, key, j[key].dump()); };
  if (j.contains("font")) {
    if (j["font"].is_string())
      style.font = Assets::Get<Font>(j["font"].get<std::string>());
    else
      bad("font");
  }
  if (j.contains("fontSize")) {
    // Fractions are cut off, so 15.9 becomes 15. A value below 1 becomes 0, which
    // effectiveFontSize turns into the default size.
    if (j["fontSize"].is_number() && j["fontSize"].get<double>() >= 0)
      style.fontSize = static_cast<int>(j["fontSize"].get<double>());
    else
      bad("fontSize");
  }
  if (j.contains("fontStyle") && !ReadEnum(j["fontStyle"], kFontStyles, style.fontStyle)) bad("fontStyle");
  if (j.contains("textColor") && !ReadColor(j["textColor"], style.textColor)) bad("textColor");
  if (j.contains("alignment") && !ReadEnum(j["alignment"], TextAnchorNames(), style.alignment)) bad("alignment");
  if (j.contains("wordWrap")) {
    if (j["wordWrap"].is_boolean())
      style.wordWrap = j["wordWrap"].get<bool>();
    else
      bad("wordWrap");
  }
  if (j.contains("clipping") && !ReadEnum(j["clipping"], kClippings, style.clipping)) bad("clipping");
}

GUIStyle SkinStyle() {
  GUIStyle s;
  s.textColor = Colors::white;
  return s;
}

// The bool exists to run the registration while this file's statics are initialized.
const bool kSkinLoaderRegistered = [] {
  Assets::RegisterLoader<GUISkin>([](std::string_view name) -> std::shared_ptr<Asset> {
    std::string path = Assets::Root() + "/skins/" + std::string(name) + ".json";
    std::string text;
    if (!ReadWholeFile(path, text)) {
      // Only "Default" can do without a file. For other names null means the file could not be
      // read, since bad content still yields a skin from FromJson.
      if (name == "Default") return GUISkin::MakeDefault();
      return nullptr;
    }
    return GUISkin::FromJson(text, std::string(name));
  });
  return true;
}();

}  // namespace

TextSettings GUIStyle::settings() const {
  TextSettings s;
  s.font = font;
  s.fontSize = effectiveFontSize();
  s.fontStyle = fontStyle;
  s.alignment = alignment;
  s.wordWrap = wordWrap;
  return s;
}

float GUIStyle::CalcHeight(std::string_view text, float width) const {
  std::shared_ptr<Font> f = font ? font : Font::Default();
  if (!f) return 0;
  // Width 0 makes the font break only at '\n'. The styled face does the measuring because bold
  // advances can differ from normal ones.
  return f->Styled(fontStyle).CalcHeight(text, effectiveFontSize(), wordWrap ? width : 0);
}

Vector2 GUIStyle::CalcSize(std::string_view text) const {
  std::shared_ptr<Font> f = font ? font : Font::Default();
  if (!f) return {0, 0};
  return f->Styled(fontStyle).MeasureText(text, effectiveFontSize());
}

void GUIStyle::Fields(FieldTable<GUIStyle>& t) {
  t.Add("font", &GUIStyle::font);
  t.Add("fontSize", &GUIStyle::fontSize);
  t.AddEnum("fontStyle", &GUIStyle::fontStyle, kFontStyles);
  t.Add("textColor", &GUIStyle::textColor);
  t.AddEnum("alignment", &GUIStyle::alignment, TextAnchorNames());
  t.Add("wordWrap", &GUIStyle::wordWrap);
  t.AddEnum("clipping", &GUIStyle::clipping, kClippings);
}

TF_REGISTER_RECORD(GUIStyle);

const GUIStyle& GUISkin::GetStyle(std::string_view styleName) const {
  // The returned reference points into this skin, so it must not outlive the skin or the removal
  // of that style.
  auto it = customStyles.find(styleName);
  if (it != customStyles.end()) return it->second;
  // One set serves all skins, so the key includes the skin's name: "A/title" and "B/title" are
  // each reported once.
  static std::set<std::string> reported;
  if (reported.insert(name + "/" + std::string(styleName)).second)
    LogWarningF("skin '{}' has no style '{}'; using its label style", name, styleName);
  return label;
}

std::shared_ptr<GUISkin> GUISkin::MakeDefault() {
  auto skin = std::make_shared<GUISkin>();
  skin->name = "Default";
  skin->label = SkinStyle();
  skin->label.fontSize = GUIStyle::kDefaultFontSize;
  // This is null when the system font is missing; CalcHeight and CalcSize then try again and
  // return zero if it is still absent.
  skin->label.font = Font::Default();
  return skin;
}

std::shared_ptr<GUISkin> GUISkin::FromJson(std::string_view text, std::string name) {
  auto skin = MakeDefault();
  skin->name = std::move(name);
  std::string context = "skin '" + skin->name + "'";
  // The last argument turns parse exceptions off; invalid text gives a discarded value, which the
  // next check catches.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    LogErrorF("{}: not a JSON object; using the default skin", context);
    return skin;
  }
  // The label has to be read before the custom styles, because they copy its final font and size.
  if (j.contains("label")) ReadStyle(j["label"], skin->label, context + " label");
  if (j.contains("styles")) {
    if (!j["styles"].is_object()) {
      LogErrorF("{}: 'styles' is an object of named styles", context);
    } else {
      for (auto& [styleName, value] : j["styles"].items()) {
        // Only font and size are inherited: a bold, centred label still gives custom styles that
        // are normal and upper-left unless they say otherwise.
        GUIStyle s = SkinStyle();
        s.font = skin->label.font;
        s.fontSize = skin->label.fontSize;
        ReadStyle(value, s, context + " style '" + styleName + "'");
        skin->customStyles[styleName] = s;
      }
    }
  }
  return skin;
}

}  // namespace tf
