// [SECTION] issues
// [SECTION] parsing files and includes
// [SECTION] building (objects, components, templates and repeats, references)
#include "engine/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/scene/ComponentPath.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneValues.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tf {

// [SECTION] issues

const char* SceneErrorName(SceneError id) {
  // There is no default label, so a compiler can warn when an enumerator has no case here. A new
  // SceneError needs its name added, because tests and tools match on these strings.
  switch (id) {
    case SceneError::MissingFile: return "MissingFile";
    case SceneError::BadJson: return "BadJson";
    case SceneError::BadFormat: return "BadFormat";
    case SceneError::IncludeCycle: return "IncludeCycle";
    case SceneError::UnknownComponentType: return "UnknownComponentType";
    case SceneError::UnknownField: return "UnknownField";
    case SceneError::WrongValueType: return "WrongValueType";
    case SceneError::UnknownEnumName: return "UnknownEnumName";
    case SceneError::UnknownAsset: return "UnknownAsset";
    case SceneError::BrokenAsset: return "BrokenAsset";
    case SceneError::ShadowedAsset: return "ShadowedAsset";
    case SceneError::DanglingReference: return "DanglingReference";
    case SceneError::DuplicatePath: return "DuplicatePath";
    case SceneError::UnknownTemplate: return "UnknownTemplate";
    case SceneError::TemplateCycle: return "TemplateCycle";
    case SceneError::BadLayer: return "BadLayer";
    case SceneError::LookupFailed: return "LookupFailed";
    case SceneError::BuildException: return "BuildException";
    case SceneError::UnknownUiHandler: return "UnknownUiHandler";
    case SceneError::TooManyObjects: return "TooManyObjects";
  }
  // Reached only by a value that is none of the enumerators, such as a number cast to SceneError.
  return "?";
}

// Empty parts are skipped together with their separators, so a missing file reads "a.json:
// MissingFile: message" with no line, object or field. An issue without a file starts with
// "<scene>".
std::string SceneIssue::ToString() const {
  std::string out = file.empty() ? std::string("<scene>") : file;
  if (line > 0) out += ":" + std::to_string(line);
  out += ": ";
  out += SceneErrorName(id);
  if (!objectPath.empty()) out += ": " + objectPath;
  if (!field.empty()) out += ": " + field;
  out += ": " + message;
  return out;
}

// Each issue ends in a newline, the last one too; an empty list gives an empty string.
std::string FormatIssues(const std::vector<SceneIssue>& issues) {
  std::string out;
  for (const SceneIssue& i : issues) out += i.ToString() + "\n";
  return out;
}

// Looks up the exact path a build recorded, templates included, and gives null for an unknown one.
// The pointer does not own the object.
GameObject* SceneLoadResult::Find(const std::string& path) const {
  auto it = objects.find(path);
  return it == objects.end() ? nullptr : it->second;
}

std::string SceneLoader::DefaultScenesRoot() { return Assets::Root() + "/scenes"; }

// [SECTION] parsing files and includes

namespace {

// Brings different spellings of one file to one string, "./b.json" and "a/../b.json" both to
// "b.json". Cycle detection and the read-once check compare these strings, so a name has to pass
// through here first. It works on the text alone and does not look at the disk.
std::string NormalizeRelative(const std::string& file) {
  return std::filesystem::path(file).lexically_normal().generic_string();
}

// The line is looked up only when both the document and the node are given; otherwise it stays 0,
// which ToString leaves out.
SceneIssue MakeIssue(SceneError id, const JsonDoc* doc, const JsonNode* at, std::string message,
                     std::string objectPath = {}, std::string field = {}) {
  SceneIssue i;
  i.id = id;
  i.file = doc ? doc->file : std::string();
  i.line = doc && at ? doc->LineOf(*at) : 0;
  i.objectPath = std::move(objectPath);
  i.field = std::move(field);
  i.message = std::move(message);
  return i;
}

// Reads a scene file and, depth first, the files it includes into one ParsedScene. A file is
// appended to docs after its includes, so the starting file comes last. Problems go to the
// caller's error list and reading continues where it can, so one run can report several. An
// instance serves one Run, since the stack, the set of read files and the scene are not reset.
class SceneParser {
 public:
  SceneParser(std::string root, std::vector<SceneIssue>& errors) : root_(std::move(root)), errors_(errors) {
    scene_ = std::make_shared<ParsedScene>();
    scene_->scenesRoot = root_;
  }

  std::shared_ptr<ParsedScene> Run(const std::string& file, const std::string_view* text) {
    // The caller's list may already hold issues, so success is judged by whether this run added
    // any, not by the list being empty.
    size_t before = errors_.size();
    std::string rel = NormalizeRelative(file);
    scene_->file = rel;
    ReadFile(rel, text, nullptr, nullptr);
    if (errors_.size() != before) return nullptr;
    // With no new errors the starting file was pushed last, so back() is that file and its "name"
    // wins over those of included files. Without one, the file name minus folder and extension is
    // used: "arena/night.json" gives "night".
    const JsonNode& top = scene_->docs.back()->root;
    if (top.contains("name") && top["name"].is_string())
      scene_->name = top["name"].get<std::string>();
    else
      scene_->name = std::filesystem::path(rel).stem().string();
    return scene_;
  }

 private:
  // With givenText the text stands in for the file on disk; otherwise the file is read from under
  // the root. fromDoc and fromNode are the include entry that asked for it, or null for the
  // starting file, and decide where a missing file is reported.
  void ReadFile(const std::string& rel, const std::string_view* givenText, const JsonDoc* fromDoc, const JsonNode* fromNode) {
    std::string storage;
    std::string_view text;
    if (givenText) {
      text = *givenText;
    } else {
      if (!ReadWholeFile(root_ + "/" + rel, storage)) {
        if (fromDoc)
          errors_.push_back(MakeIssue(SceneError::MissingFile, fromDoc, fromNode, "included file not found: " + rel));
        else
          errors_.push_back(MakeIssue(SceneError::MissingFile, nullptr, nullptr,
                                      "scene file not found: " + root_ + "/" + rel));
        // There is no document to take the name from, so the file is filled in by hand.
        if (!fromDoc) errors_.back().file = rel;
        return;
      }
      text = storage;
    }
    JsonDoc::ParseError pe;
    std::unique_ptr<JsonDoc> doc = JsonDoc::Parse(text, rel, pe);
    if (!doc) {
      SceneIssue i;
      i.id = SceneError::BadJson;
      i.file = rel;
      i.line = pe.line;
      i.message = pe.message;
      errors_.push_back(std::move(i));
      return;
    }
    // Everything below reads includes and template names without checking their types, so a
    // misshapen file has to stop here. Its includes are then not read either.
    if (!CheckShape(*doc)) return;
    stack_.push_back(rel);
    done_.insert(rel);
    if (auto it = doc->root.find("includes"); it != doc->root.end()) {
      for (const JsonNode& inc : *it) {
        std::string target = NormalizeRelative(inc.get<std::string>());
        // This has to come before the done_ check: a file still being read is in both lists, and
        // the other order would skip a cycle silently. If a.json includes b.json and that includes
        // a.json, the message says "a.json -> b.json -> a.json".
        if (std::find(stack_.begin(), stack_.end(), target) != stack_.end()) {
          std::string chain;
          for (auto& s : stack_) chain += s + " -> ";
          errors_.push_back(MakeIssue(SceneError::IncludeCycle, doc.get(), &inc, "include cycle: " + chain + target));
          continue;
        }
        // Two files may include the same third one. It is read the first time only, so its objects
        // and templates do not appear twice.
        if (done_.count(target)) continue;
        ReadFile(target, nullptr, doc.get(), &inc);
      }
    }
    // From here the file can no longer close a cycle, but it stays in done_.
    stack_.pop_back();
    // Templates are known scene-wide, whichever file holds them.
    if (auto it = doc->root.find("templates"); it != doc->root.end())
      for (const JsonNode& t : *it) {
        std::string name(t["name"].str());
        // The first template read keeps the name. Included files are read before this point, so on
        // a clash the error lands on the including file.
        if (scene_->templates.count(name)) {
          errors_.push_back(MakeIssue(SceneError::DuplicatePath, doc.get(), &t, "a second template named \"" + name + "\"",
                                      name));
          continue;
        }
        // The map keeps plain pointers into the document. They stay good after the move below,
        // because moving the unique_ptr does not move the JsonDoc it owns.
        scene_->templates[name] = ParsedScene::Template{&t, doc.get()};
      }
    scene_->docs.push_back(std::move(doc));
  }

  // Checks the top level of one file and reports all it finds before answering, rather than
  // stopping at the first problem. The contents of objects, components and settings are left to
  // the Builder, which knows the types.
  bool CheckShape(const JsonDoc& doc) {
    size_t before = errors_.size();
    const JsonNode& r = doc.root;
    auto bad = [&](SceneError id, const JsonNode& at, std::string msg) {
      errors_.push_back(MakeIssue(id, &doc, &at, std::move(msg)));
    };
    // The lookups below need an object, so this is the one problem that ends the check at once.
    if (!r.is_object()) {
      bad(SceneError::BadFormat, r, "a scene file is a JSON object");
      return false;
    }
    auto fmtIt = r.find("format");
    if (fmtIt == r.end())
      bad(SceneError::BadFormat, r, "missing \"format\": 1");
    else if (!fmtIt->is_number_integer() || fmtIt->get<int64_t>() != 1)
      bad(SceneError::BadFormat, *fmtIt, "unsupported format (this build reads format 1)");
    for (auto it = r.begin(); it != r.end(); ++it) {
      std::string_view k = it.key();
      const JsonNode& v = it.value();
      if (k == "format") continue;
      if (k == "name") {
        if (!v.is_string()) bad(SceneError::WrongValueType, v, "\"name\" is a string");
      } else if (k == "includes") {
        if (!v.is_array()) {
          bad(SceneError::WrongValueType, v, "\"includes\" is a list of file names");
          continue;
        }
        for (const JsonNode& e : v)
          if (!e.is_string()) bad(SceneError::WrongValueType, e, "an include is a file name string");
      } else if (k == "layers" || k == "settings") {
        if (!v.is_object()) bad(SceneError::WrongValueType, v, "\"" + std::string(k) + "\" is an object");
      } else if (k == "objects") {
        if (!v.is_array()) bad(SceneError::WrongValueType, v, "\"objects\" is a list of objects");
      } else if (k == "templates") {
        if (!v.is_array()) {
          bad(SceneError::WrongValueType, v, "\"templates\" is a list of objects");
          continue;
        }
        for (const JsonNode& t : v) {
          if (!t.is_object()) {
            bad(SceneError::WrongValueType, t, "a template is an object");
          } else if (!t.contains("name") || !t["name"].is_string()) {
            bad(SceneError::BadFormat, t, "a template needs a \"name\"");
          } else if (t.contains("repeat")) {
            // A template name stands for a single JSON node, so copies are asked for where the
            // template is used.
            bad(SceneError::BadFormat, t["repeat"], "a template cannot repeat");
          }
        }
      } else {
        bad(SceneError::UnknownField, v,
            "unknown key \"" + std::string(k) + "\" (format, name, includes, layers, settings, objects, templates)");
      }
    }
    return errors_.size() == before;
  }

  std::string root_;
  std::vector<SceneIssue>& errors_;
  std::shared_ptr<ParsedScene> scene_;
  std::vector<std::string> stack_;
  std::set<std::string> done_;
};

}  // namespace

// Returns null when anything was reported; the errors are added to the caller's list. No World is
// involved, so nothing has to be undone after a failure.
std::shared_ptr<ParsedScene> SceneLoader::Parse(const std::string& scenesRoot, const std::string& file,
                                                std::vector<SceneIssue>& errors) {
  return SceneParser(scenesRoot, errors).Run(file, nullptr);
}

// Only the named file is replaced by the text; its includes are still read from the scenes folder.
// The name is still needed, for messages and for spotting an include that leads back to it.
std::shared_ptr<ParsedScene> SceneLoader::ParseText(const std::string& scenesRoot, const std::string& file,
                                                    std::string_view text, std::vector<SceneIssue>& errors) {
  return SceneParser(scenesRoot, errors).Run(file, &text);
}

// [SECTION] building

namespace {

}  // namespace

const FieldTable<SceneSettings>& SceneSettingsTable() {
  // Built on first use and never deleted, so the table can still be read while other static
  // objects are being destroyed at exit. The names given here are the keys scene files use, which
  // need not match the members: "fog" sets fogEnabled.
  static const FieldTable<SceneSettings>* t = [] {
    auto* table = new FieldTable<SceneSettings>("settings");
    table->Add("ambientColor", &SceneSettings::ambientColor);
    table->Add("ambientIntensity", &SceneSettings::ambientIntensity);
    table->Add("fog", &SceneSettings::fogEnabled);
    table->Add("fogColor", &SceneSettings::fogColor);
    table->Add("fogDensity", &SceneSettings::fogDensity);
    table->Add("gravity", &SceneSettings::gravity);
    return table;
  }();
  return *t;
}

namespace {

// "Type" or "Type#N" (ComponentPath.h).
bool SplitOrdinal(std::string_view spec, std::string& type, int& ordinal) {
  // On failure type and ordinal are left as they were; callers report the problem and skip the
  // entry.
  std::optional<ComponentSpec> parsed = ParseComponentSpec(spec);
  if (!parsed) return false;
  type = std::move(parsed->type);
  ordinal = parsed->ordinal;
  return true;
}

// Turns a ParsedScene into live objects in two passes. The first creates objects and fills fields,
// only noting the references it meets; the second resolves those once all objects exist. Errors
// are collected along the way, and Run takes the whole build back if there is even one. An
// instance serves one Run, which moves its members into the result.
class Builder {
 public:
  // The reader reports into errors_ and calls back through this, so a Builder has to stay where it
  // was constructed.
  Builder(World& world, const ParsedScene& scene)
      : world_(world), scene_(scene),
        reader_(errors_, [this](void* address, const ValueType& type, std::string path, const JsonNode& at,
                                const ValueSite& site, const std::string& fieldPath) {
          OnReference(address, type, std::move(path), at, site, fieldPath);
        }) {
    reader_.SetWarnings(&warnings_);
  }

  // Exceptions derived from std::exception and others alike are turned into an issue here, so a
  // throwing setter ends the build with an error result like other failures. A failed result
  // carries the errors but not the warnings.
  SceneLoadResult Run(const SceneLoadOptions& options) {
    SceneLoadResult result;
    result.name = scene_.name;
    maxObjects_ = options.maxObjects;
    // Opened before the first object is made and held until the outcome is known.
    world_.BeginActivationBatch();
    try {
      BuildAll(result);
    } catch (const std::exception& e) {
      Thrown(e.what());
    } catch (...) {
      Thrown("an exception that is not a std::exception");
    }

    // Only objects without a parent are destroyed directly, which relies on Destroy taking the
    // children along. Objects are held as Ref and checked, since one may already be gone. All this
    // happens before the batch ends.
    if (!errors_.empty()) {
      for (Ref<GameObject>& ref : created_)
        if (GameObject* g = ref.Get(); g && !g->transform().parent()) world_.Destroy(g);
      // Layer names belong to the world, not to the scene's objects, so they have to be put back
      // separately.
      for (auto& [layer, name] : previousLayerNames_) world_.SetLayerName(layer, name);
      world_.EndActivationBatch();
      result.ok = false;
      result.errors = std::move(errors_);
      return result;
    }
    result.ok = true;
    result.warnings = std::move(warnings_);
    result.roots = std::move(roots_);
    result.templates = std::move(templates_);
    result.objects = std::move(byPath_);
    // With activate off, the batch is still open when this returns and the caller has to end it. A
    // failed build ends it above whatever the option says.
    if (options.activate) world_.EndActivationBatch();
    return result;
  }

 private:
  // The order matters. Layer names come first because settings and objects may name layers, and
  // references come last because they may point at objects further on in any file. Templates are
  // built as objects of their own, but instances are made from their JSON, so a template may use
  // one that is built later.
  void BuildAll(SceneLoadResult& result) {
    ApplyLayers();
    ReadSettings(result);
    for (const auto& doc : scene_.docs) {
      auto it = doc->root.find("templates");
      if (it == doc->root.end()) continue;
      for (const JsonNode& t : *it) {
        Ctx ctx;
        ctx.doc = doc.get();
        // The template counts as being expanded while it is built, so one that contains itself is
        // reported here even if no object uses it.
        ctx.templates.push_back(t["name"].get<std::string>());
        if (GameObject* g = BuildObject(t, ctx, nullptr, "", Vector3(0))) {
          g->SetTemplate(true);
          templates_.push_back(g);
        }
      }
    }
    for (const auto& doc : scene_.docs) {
      auto it = doc->root.find("objects");
      if (it == doc->root.end()) continue;
      Ctx ctx;
      ctx.doc = doc.get();
      for (const JsonNode& o : *it) BuildEntry(o, ctx, nullptr, "", &roots_);
    }
    ResolveReferences();
  }

  // The throw is reported where the build was: the object and field being read.
  void Thrown(const std::string& what) {
    SceneIssue i;
    i.id = SceneError::BuildException;
    // Document and node outlive the build and can be read here directly. The path and field
    // strings belonged to calls that are gone by now, hence the saved copies.
    i.file = currentDoc_ ? currentDoc_->file : std::string();
    i.line = currentDoc_ && currentNode_ ? currentDoc_->LineOf(*currentNode_) : 0;
    i.objectPath = savedPath_;
    i.field = savedField_;
    i.message = "threw while building the scene: " + what;
    errors_.push_back(std::move(i));
  }

  // Redirects a path written against a template to the instance being built. With from "Lamp" and
  // to "Hall/Lamp1", "Lamp/Bulb" becomes "Hall/Lamp1/Bulb".
  struct Remap {
    std::string from;
    std::string to;
  };
  // What the JSON being read depends on besides itself. It is passed by const reference and copied
  // when a repeat or a template changes it, so siblings do not affect each other.
  struct Ctx {
    const JsonDoc* doc = nullptr;
    // The repeat index as text, null outside a repeat. It points at a local of the loop in
    // BuildEntry, so it must not be kept after that copy is built.
    const std::string* index = nullptr;
    std::vector<Remap> remaps;           // innermost last
    std::vector<std::string> templates;  // templates being expanded, for cycles
  };
  // A reference read, resolved once the whole scene is built. Where it was written is kept as
  // pointers and the two names a message needs; the line is looked up only for a message.
  struct PendingRef {
    // Where the resolved target is written. It may lie inside a field's own storage, such as a
    // list element, so it becomes useless once that field is written again; see dead.
    void* address;
    const ValueType* type;
    std::string path;
    const JsonDoc* doc;
    const JsonNode* at;
    std::string objectPath;
    std::string field;
    bool dead = false;
    size_t previousSameKey = kNoRef;  // the earlier reference read into the same field, if tracked
  };
  // The largest size_t, which cannot be an index into pending_. It ends the chain of earlier
  // references.
  static constexpr size_t kNoRef = ~size_t{0};
  // Plain is an object's or template's own body, where keys such as "name" were already dealt with
  // and are passed over. Override is an entry under "overrides", where those same keys are errors.
  enum class Mode { Plain, Override };

  // Where the build is, kept as pointers into strings the caller holds; SaveWhere copies them
  // while the caller is still there, as an exception passes on its way out.
  void Where(const Ctx& ctx, const JsonNode& at, const std::string& path, std::string_view field) {
    currentDoc_ = ctx.doc;
    currentNode_ = &at;
    currentPath_ = &path;
    currentField_ = field;
  }
  void SaveWhere() {
    // The innermost handler saves first and that copy is kept. Handlers further out run after
    // inner strings are gone, so they must not read the pointers again.
    if (whereSaved_) return;
    whereSaved_ = true;
    savedPath_ = currentPath_ ? *currentPath_ : std::string();
    savedField_ = std::string(currentField_);
  }

  void Error(SceneError id, const Ctx& ctx, const JsonNode& at, const std::string& objectPath, std::string message,
             std::string field = {}) {
    errors_.push_back(MakeIssue(id, ctx.doc, &at, std::move(message), objectPath, std::move(field)));
  }

  // Reported once, where the limit was reached; nothing more is built after it.
  void TooMany(const Ctx& ctx, const JsonNode& at, const std::string& objectPath) {
    // Each enclosing repeat and children list may still arrive here while unwinding; the flag
    // keeps that to one issue.
    if (tooMany_) return;
    tooMany_ = true;
    Error(SceneError::TooManyObjects, ctx, at, objectPath,
          fmt::format("the scene would build more than {} objects (templates, repeats and includes counted)",
                      maxObjects_));
  }

  ValueSite Site(const Ctx& ctx, const std::string& path) const { return ValueSite{ctx.doc, path, ctx.index}; }

  std::string Subst(const Ctx& ctx, std::string_view s) const { return SubstituteIndex(s, ctx.index); }

  // [layers and settings]

  void ApplyLayers() {
    // Remembers which file named each layer. The same name given twice is fine; a different one is
    // an error that mentions both files.
    std::map<int, std::pair<std::string, const JsonDoc*>> seen;
    for (const auto& doc : scene_.docs) {
      auto it = doc->root.find("layers");
      if (it == doc->root.end()) continue;
      for (auto l = it->begin(); l != it->end(); ++l) {
        std::string key(l.key());
        int layer = -1;
        // The whole key has to be a number: "3x" parses as 3 but stops before the end and is
        // refused. The -1 stays when nothing was parsed.
        auto r = std::from_chars(key.data(), key.data() + key.size(), layer);
        if (r.ec != std::errc() || r.ptr != key.data() + key.size() || layer < 0 || layer > 31) {
          errors_.push_back(MakeIssue(SceneError::BadLayer, doc.get(), &l.value(),
                                      "layer keys are numbers 0-31, found \"" + key + "\""));
          continue;
        }
        if (!l.value().is_string() || l.value().str().empty()) {
          errors_.push_back(MakeIssue(SceneError::WrongValueType, doc.get(), &l.value(), "a layer name is a string"));
          continue;
        }
        std::string name(l.value().str());
        auto prev = seen.find(layer);
        if (prev != seen.end() && prev->second.first != name) {
          errors_.push_back(MakeIssue(SceneError::BadLayer, doc.get(), &l.value(),
                                      fmt::format("layer {} is named \"{}\" in {} and \"{}\" here", layer,
                                                  prev->second.first, prev->second.second->file, name)));
          continue;
        }
        seen[layer] = {name, doc.get()};
        // Only the first name found is stored. If two files name the same layer, the second lookup
        // would return the name this build has just set, and undoing would keep it.
        if (!previousLayerNames_.count(layer)) previousLayerNames_[layer] = world_.LayerName(layer);
        world_.SetLayerName(layer, name);
      }
    }
  }

  // Documents are applied in reading order onto one settings object. An including file therefore
  // overrides its includes field by field, and fields it does not mention keep the included value.
  void ReadSettings(SceneLoadResult& result) {
    for (const auto& doc : scene_.docs) {
      auto it = doc->root.find("settings");
      if (it == doc->root.end()) continue;
      result.hasSettings = true;
      ValueSite site{doc.get(), "", nullptr};
      const FieldTable<SceneSettings>& table = SceneSettingsTable();
      for (auto f = it->begin(); f != it->end(); ++f) {
        std::string key(f.key());
        if (key == "ignoreLayerCollisions") {
          ReadIgnoredLayerPairs(*doc, f.value(), result.ignoredLayerPairs);
          continue;
        }
        const FieldInfo* field = table.FindField(key);
        if (!field) {
          errors_.push_back(MakeIssue(SceneError::UnknownField, doc.get(), &f.value(),
                                      fmt::format("settings has no field \"{}\" (ignoreLayerCollisions and the "
                                                  "fields of {})",
                                                  key, table.typeName()),
                                      {}, "settings." + key));
          continue;
        }
        reader_.ReadField(*field, &result.settings, f.value(), site, "settings." + key);
      }
    }
  }

  // The list is replaced as a whole, not merged with one from an earlier file, and only when each
  // of its entries was valid.
  void ReadIgnoredLayerPairs(const JsonDoc& doc, const JsonNode& v, std::vector<std::pair<int, int>>& out) {
    const std::string field = "settings.ignoreLayerCollisions";
    if (!v.is_array()) {
      errors_.push_back(MakeIssue(SceneError::WrongValueType, &doc, &v,
                                  "\"ignoreLayerCollisions\" is a list of layer pairs [[a, b], ...]", {}, field));
      return;
    }
    std::vector<std::pair<int, int>> pairs;
    size_t before = errors_.size();
    for (size_t i = 0; i < v.size(); ++i) {
      const JsonNode& e = v[i];
      std::string at = fmt::format("{}[{}]", field, i);
      if (!e.is_array() || e.size() != 2) {
        errors_.push_back(MakeIssue(SceneError::WrongValueType, &doc, &e,
                                    "a layer pair is [a, b], each a layer number 0-31 or a layer name", {}, at));
        continue;
      }
      int layers[2] = {-1, -1};
      // Both ends are looked up before either is judged, so a pair with two bad layers gives two
      // issues.
      for (size_t k = 0; k < 2; ++k) layers[k] = LayerOf(doc, e[k], fmt::format("{}[{}]", at, k));
      if (layers[0] < 0 || layers[1] < 0) continue;
      // The lower layer goes first, so [5, 2] and [2, 5] both become (2, 5) and are kept once.
      std::pair<int, int> p{std::min(layers[0], layers[1]), std::max(layers[0], layers[1])};
      if (std::find(pairs.begin(), pairs.end(), p) == pairs.end()) pairs.push_back(p);
    }
    if (errors_.size() == before) out = std::move(pairs);
  }

  // A layer number or name as the world knows it now; -1 after reporting what is wrong.
  int LayerOf(const JsonDoc& doc, const JsonNode& v, const std::string& field) {
    if (v.is_number_integer()) {
      // Read as 64 bits so the range is checked on the number as written. Narrowed first,
      // 4294967298 would turn into layer 2.
      int64_t layer = v.get<int64_t>();
      if (layer >= 0 && layer <= 31) return static_cast<int>(layer);
      errors_.push_back(MakeIssue(SceneError::BadLayer, &doc, &v, fmt::format("layer {} is outside 0-31", layer), {},
                                  field));
      return -1;
    }
    if (v.is_string()) {
      // Names given by the scene's own "layers" work here because ApplyLayers has already run.
      int layer = world_.NameToLayer(v.get<std::string>());
      if (layer >= 0) return layer;
      errors_.push_back(
          MakeIssue(SceneError::BadLayer, &doc, &v, "no layer named \"" + v.get<std::string>() + "\"", {}, field));
      return -1;
    }
    errors_.push_back(
        MakeIssue(SceneError::WrongValueType, &doc, &v, "a layer is a number 0-31 or a layer name", {}, field));
    return -1;
  }

  // [objects]

  void BuildEntry(const JsonNode& node, const Ctx& ctx, GameObject* parent, const std::string& parentPath,
                  std::vector<GameObject*>* out) {
    // Builds one entry of an "objects" or "children" list: a single object, or as many copies as
    // "repeat" says. out collects the scene's roots and is null for children.
    if (!node.is_object()) {
      Error(SceneError::WrongValueType, ctx, node, parentPath, "an object entry is a JSON object");
      return;
    }
    const Special special = Scan(node);
    const JsonNode* rep = special.repeat;
    if (!rep) {
      // Reported, but the object is still built so that problems inside it show up in the same
      // run.
      if (special.step)
        Error(SceneError::UnknownField, ctx, *special.step, parentPath, "\"step\" is only used with \"repeat\"");
      GameObject* g = BuildObject(node, ctx, parent, parentPath, Vector3(0));
      if (g && out) out->push_back(g);
      return;
    }
    // The upper bound also keeps the later cast and sum in range. A count of 0 is valid and builds
    // nothing.
    if (!rep->is_number_integer() || rep->get<int64_t>() < 0 || rep->get<int64_t>() > 100000) {
      Error(SceneError::WrongValueType, ctx, *rep, parentPath, "\"repeat\" is a count from 0 to 100000");
      return;
    }
    Vector3 step(0);
    if (const JsonNode* s = special.step) {
      std::string message;
      // Writes three floats starting at x, so it relies on x, y and z lying next to each other.
      if (!ParseVector(*s, &step.x, 3, message)) {
        Error(SceneError::WrongValueType, ctx, *s, parentPath, message, "step");
        return;
      }
    }
    // The count covers the copies but not their children. With a limit of 1000 and a repeat of 100
    // inside another of 100, the outer one passes. Each outer copy then adds 101 objects, and the
    // tenth is stopped at its inner repeat, because 910 + 100 is over the limit.
    int64_t n = rep->get<int64_t>();
    // Checked before building, so nested repeats are refused before they multiply.
    if (tooMany_ || created_.size() + static_cast<size_t>(n) > maxObjects_) {
      TooMany(ctx, *rep, parentPath);
      return;
    }
    // The flag is tested each round because a copy's children can reach the limit even when the
    // copies alone would fit.
    for (int64_t i = 0; i < n && !tooMany_; ++i) {
      std::string index = std::to_string(i);
      Ctx inner = ctx;
      inner.index = &index;
      // Copies are spaced from the object's own position: with position [1, 0, 0] and step [2, 0,
      // 0], copy 2 ends up at x = 5. The copies share a parent, so their names have to differ
      // through the index or the second is a duplicate path.
      GameObject* g = BuildObject(node, inner, parent, parentPath, step * static_cast<float>(i));
      if (g && out) out->push_back(g);
    }
  }

  // Creates one object and fills it in a fixed order: the template's keys, its own keys, the
  // repeat offset, then overrides. Null means it was not created and the reason was reported.
  // Problems inside a created object do not make it null; they fail the build later.
  GameObject* BuildObject(const JsonNode& node, const Ctx& ctx, GameObject* parent, const std::string& parentPath,
                          const Vector3& offset) {
    // Catches what the repeat check cannot foresee: plain children, and the contents of templates.
    // Template objects count as well.
    if (tooMany_ || created_.size() >= maxObjects_) {
      TooMany(ctx, node, parentPath);
      return nullptr;
    }
    const JsonNode* body = nullptr;  // the template's JSON for instances
    Ctx bodyCtx;
    const Special special = Scan(node);
    if (const JsonNode* t = special.templateName) {
      if (!t->is_string()) {
        Error(SceneError::WrongValueType, ctx, *t, parentPath, "\"template\" names a template");
        return nullptr;
      }
      std::string name = Subst(ctx, t->str());
      auto found = scene_.templates.find(name);
      if (found == scene_.templates.end()) {
        Error(SceneError::UnknownTemplate, ctx, *t, parentPath, "no template named \"" + name + "\"");
        return nullptr;
      }
      // Compares with the templates being expanded around this node, not with all used so far, so
      // one template may appear many times side by side. If A holds B and B holds A, the message
      // says "A -> B -> A".
      if (std::find(ctx.templates.begin(), ctx.templates.end(), name) != ctx.templates.end()) {
        std::string chain;
        for (auto& s : ctx.templates) chain += s + " -> ";
        Error(SceneError::TemplateCycle, ctx, *t, parentPath, "template cycle: " + chain + name);
        return nullptr;
      }
      body = found->second.node;
      bodyCtx.doc = found->second.doc;
      bodyCtx.index = ctx.index;
      bodyCtx.remaps = ctx.remaps;
      // The target is filled in once the instance's path is known, since its name may still come
      // from the template's body. The outer remaps are kept for references that reach beyond this
      // template.
      bodyCtx.remaps.push_back({name, ""});
      bodyCtx.templates = ctx.templates;
      bodyCtx.templates.push_back(name);
    }

    std::string name = "GameObject";
    const JsonNode* nameNode = &node;
    if (const JsonNode* n = special.name) {
      nameNode = n;
      if (!n->is_string()) {
        Error(SceneError::WrongValueType, ctx, *n, parentPath, "\"name\" is a string", "name");
        return nullptr;
      }
      name = Subst(ctx, n->str());
    } else if (body) {
      // An instance without a name takes the template's. At the root that path already belongs to
      // the template itself, so an instance there needs its own name.
      name = Subst(bodyCtx, (*body)["name"].get<std::string>());
    }
    // Checked after the index is put in, as that can change the text. A '/' would make the path
    // look like a child of another object.
    if (name.empty() || name.find('/') != std::string::npos) {
      Error(SceneError::BadFormat, ctx, *nameNode, parentPath, "object names are not empty and hold no '/'", "name");
      return nullptr;
    }
    // One lookup both refuses a second object at a path and keeps the path: the map's key is
    // the object's path string from here on (its nodes do not move).
    auto [slot, added] = byPath_.try_emplace(parentPath.empty() ? name : parentPath + "/" + name, nullptr);
    const std::string& path = slot->first;
    // Templates and root objects share this map, so they cannot have the same name either.
    if (!added) {
      Error(SceneError::DuplicatePath, ctx, *nameNode, path, "two objects at the path \"" + path + "\"");
      return nullptr;
    }
    GameObject* g = world_.CreateObject(name, parent ? &parent->transform() : nullptr);
    // Noted before any key is applied, so the object is taken back even if one of its fields
    // throws.
    created_.emplace_back(g);
    slot->second = g;
    // An instance writes the template's fields and then its own over them.
    struct Track {
      int& depth;
      bool on;
      ~Track() { depth -= on ? 1 : 0; }
    } track{trackFields_, body != nullptr};
    // The count is raised here and lowered by track on each way out, exceptions included. Being a
    // count rather than a flag, it survives a template inside a template.
    if (body) {
      ++trackFields_;
      // Has to be set before the body is read, since references in it are remapped as they come
      // in.
      bodyCtx.remaps.back().to = path;
      ApplyKeys(*body, bodyCtx, g, path, Mode::Plain);
    }
    // Read with the outer context, so references here mean what they say in the surrounding file
    // rather than the template. Children listed here are added to the template's; giving one the
    // same name is a duplicate path, and changing an existing child is done through "overrides".
    ApplyKeys(node, ctx, g, path, Mode::Plain);
    // Added after the keys, because "position" sets the value outright and would wipe out an
    // earlier offset.
    if (offset != Vector3(0)) g->transform().SetLocalPosition(g->transform().localPosition() + offset);

    if (const JsonNode* o = special.overrides) {
      if (!body) {
        Error(SceneError::UnknownField, ctx, *o, path, "\"overrides\" is only used with \"template\"");
      } else if (!o->is_object()) {
        Error(SceneError::WrongValueType, ctx, *o, path, "\"overrides\" maps child paths to changes");
      } else {
        for (auto it = o->begin(); it != o->end(); ++it) {
          // The instance's own path is put in front, so an override reaches descendants of this
          // instance and nothing else. It can also reach children the instance itself added, as
          // they are built by now.
          std::string target = path + "/" + Subst(ctx, it.key());
          auto found = byPath_.find(target);
          if (found == byPath_.end()) {
            Error(SceneError::DanglingReference, ctx, it.value(), path,
                  "override target \"" + std::string(it.key()) + "\" is not inside the instance");
            continue;
          }
          if (!it.value().is_object()) {
            Error(SceneError::WrongValueType, ctx, it.value(), target, "an override is an object of changes");
            continue;
          }
          // Goes through the same code as an ordinary body, so a component of the same type and
          // number is changed in place and another is added.
          ApplyKeys(it.value(), ctx, found->second, target, Mode::Override);
        }
      }
    }
    return g;
  }

  // Applies the keys one after another. The catch is needed because path and field are held as
  // pointers to strings that vanish as the exception travels outwards.
  void ApplyKeys(const JsonNode& node, const Ctx& ctx, GameObject* g, const std::string& path, Mode mode) {
    try {
      for (auto it = node.begin(); it != node.end(); ++it) ApplyKey(it.key(), it.value(), ctx, g, path, mode);
    } catch (...) {
      SaveWhere();
      throw;
    }
  }

  enum class Key { Name, Template, Repeat, Step, Overrides, Tag, Layer, Active, Position, Rotation, Scale,
                   Components, Children, Unknown };
  // One look at the length and first letter instead of a chain of string compares.
  static Key KeyOf(std::string_view k) {
    // A new key has to go under the case of its own length and into the enum; otherwise it is
    // reported as unknown.
    switch (k.size()) {
      case 3: return k == "tag" ? Key::Tag : Key::Unknown;
      case 4: return k == "name" ? Key::Name : k == "step" ? Key::Step : Key::Unknown;
      case 5: return k == "layer" ? Key::Layer : k == "scale" ? Key::Scale : Key::Unknown;
      case 6: return k == "repeat" ? Key::Repeat : k == "active" ? Key::Active : Key::Unknown;
      case 8:
        return k == "template" ? Key::Template : k == "position" ? Key::Position : k == "rotation" ? Key::Rotation
               : k == "children"                                                         ? Key::Children
                                                                                         : Key::Unknown;
      case 9: return k == "overrides" ? Key::Overrides : Key::Unknown;
      case 10: return k == "components" ? Key::Components : Key::Unknown;
      default: return Key::Unknown;
    }
  }

  // The keys that shape an object entry rather than set it, found in one pass.
  struct Special {
    const JsonNode* name = nullptr;
    const JsonNode* templateName = nullptr;
    const JsonNode* repeat = nullptr;
    const JsonNode* step = nullptr;
    const JsonNode* overrides = nullptr;
  };
  // Finds these keys wherever they stand in the object, since they are needed before the others
  // are applied. Their types are not checked here; the callers do that.
  static Special Scan(const JsonNode& node) {
    Special out;
    for (auto it = node.begin(); it != node.end(); ++it) {
      switch (KeyOf(it.key())) {
        case Key::Name: out.name = &it.value(); break;
        case Key::Template: out.templateName = &it.value(); break;
        case Key::Repeat: out.repeat = &it.value(); break;
        case Key::Step: out.step = &it.value(); break;
        case Key::Overrides: out.overrides = &it.value(); break;
        default: break;
      }
    }
    return out;
  }

  void ApplyKey(std::string_view k, const JsonNode& v, const Ctx& ctx, GameObject* g, const std::string& path,
                Mode mode) {
    // Set for each key, so that a throw is reported at the value being read and a field name from
    // the previous key does not linger.
    Where(ctx, v, path, {});
    const Key key = KeyOf(k);
    switch (key) {
      case Key::Name:
      case Key::Template:
      case Key::Repeat:
      case Key::Step:
      case Key::Overrides:
        // BuildEntry and BuildObject have handled these. In an override they would change what the
        // object is, so they fall through to the unknown key error.
        if (mode == Mode::Plain) return;
        break;
      case Key::Tag:
        if (!v.is_string() || v.str().empty())
          Error(SceneError::WrongValueType, ctx, v, path, "\"tag\" is a string", "tag");
        else
          g->SetTag(Subst(ctx, v.str()));
        return;
      case Key::Layer: ApplyLayer(v, ctx, g, path); return;
      case Key::Active:
        if (!v.is_boolean())
          Error(SceneError::WrongValueType, ctx, v, path, "\"active\" is true or false", "active");
        else
          g->SetActive(v.get<bool>());
        return;
      case Key::Position:
      case Key::Rotation:
      case Key::Scale: {
        Vector3 p(0);
        std::string message;
        // A single number scales all axes alike: 2 means [2, 2, 2]. Position and rotation need the
        // three numbers.
        if (key == Key::Scale && v.is_number()) {
          p = Vector3(v.get<float>());
        } else if (!ParseVector(v, &p.x, 3, message)) {
          Error(SceneError::WrongValueType, ctx, v, path, message + (key == Key::Rotation ? " (Euler degrees)" : ""),
                std::string(k));
          return;
        }
        if (key == Key::Position)
          g->transform().SetLocalPosition(p);
        else if (key == Key::Rotation)
          g->transform().SetLocalRotation(Euler(p));
        else
          g->transform().SetLocalScale(p);
        return;
      }
      case Key::Components: BuildComponents(v, ctx, g, path); return;
      case Key::Children:
        if (!v.is_array()) {
          Error(SceneError::WrongValueType, ctx, v, path, "\"children\" is a list of objects", "children");
          return;
        }
        // Children are built on the spot, before the parent's remaining keys are applied. Nothing
        // is collected, as they are reached through their parent and the path map.
        for (const JsonNode& child : v) BuildEntry(child, ctx, g, path, nullptr);
        return;
      case Key::Unknown: break;
    }
    Error(SceneError::UnknownField, ctx, v, path,
          "unknown object key \"" + std::string(k) + "\"" +
              (mode == Mode::Override ? " (overrides change tag, layer, active, position, rotation, scale, "
                                        "components, children)"
                                      : ""));
  }

  void ApplyLayer(const JsonNode& v, const Ctx& ctx, GameObject* g, const std::string& path) {
    if (v.is_number_integer()) {
      // Range checked before narrowing, as in LayerOf. Unlike there, a name here may contain the
      // repeat index.
      int64_t layer = v.get<int64_t>();
      if (layer < 0 || layer > 31) {
        Error(SceneError::BadLayer, ctx, v, path, fmt::format("layer {} is outside 0-31", layer), "layer");
        return;
      }
      g->SetLayer(static_cast<int>(layer));
    } else if (v.is_string()) {
      std::string name = Subst(ctx, v.str());
      int layer = world_.NameToLayer(name);
      if (layer < 0) {
        Error(SceneError::BadLayer, ctx, v, path, "no layer named \"" + name + "\"", "layer");
        return;
      }
      g->SetLayer(layer);
    } else {
      Error(SceneError::WrongValueType, ctx, v, path, "\"layer\" is a number 0-31 or a layer name", "layer");
    }
  }

  // [components]

  // A scene names a few dozen types thousands of times; the registry is asked once for each.
  const ComponentTypeInfo* FindType(const std::string& name) {
    // A plain scan is enough for a few dozen names. Unknown types are stored as null, so they are
    // not looked up again either.
    for (auto& [known, info] : typeCache_)
      if (known == name) return info;
    const ComponentTypeInfo* info = ComponentRegistry::Find(name);
    typeCache_.emplace_back(name, info);
    return info;
  }

  // One component to write, with both JSON forms brought to the same shape. ordinal counts from 1
  // among components of the same type; fields points into the document; listForm tells that "type"
  // stands among the fields.
  struct ComponentEntry {
    std::string type;
    int ordinal;
    const JsonNode* fields;
    bool listForm = false;
  };

  // Works in two steps: gather the entries from either form, then find or create each component
  // and read its fields. A bad entry is reported and skipped, and the others are still read.
  void BuildComponents(const JsonNode& v, const Ctx& ctx, GameObject* g, const std::string& path) {
    using Entry = ComponentEntry;
    std::vector<Entry>& entries = entries_;  // one list reused by every object (no call nests)
    entries.clear();
    if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it) {
        std::string type;
        int ordinal = 1;
        if (!SplitOrdinal(it.key(), type, ordinal)) {
          Error(SceneError::BadFormat, ctx, it.value(), path, "component keys are \"Type\" or \"Type#2\"");
          continue;
        }
        if (it.value().is_array()) {
          // A list under one type numbers its items on from the key: "Light#2": [a, b] means Light
          // 2 and Light 3.
          for (size_t i = 0; i < it.value().size(); ++i)
            entries.push_back({type, ordinal + static_cast<int>(i), &it.value()[i]});
        } else {
          entries.push_back({type, ordinal, &it.value()});
        }
      }
    } else if (v.is_array()) {
      std::map<std::string, int> counts;
      for (const JsonNode& e : v) {
        // find is only called on an object; anything else takes the end iterator and is reported
        // below.
        auto t = e.is_object() ? e.find("type") : e.end();
        if (!e.is_object() || t == e.end() || !t->is_string()) {
          Error(SceneError::WrongValueType, ctx, e, path, "a component in a list is {\"type\": \"Type\", fields...}");
          continue;
        }
        std::string type = t->get<std::string>();
        entries.push_back({type, ++counts[type], &e, true});
      }
    } else {
      Error(SceneError::WrongValueType, ctx, v, path, "\"components\" is an object {\"Type\": {fields}} or a list",
            "components");
      return;
    }

    // "Type" beside "Type#1" (or a list beside "Type#2") writes one component twice.
    bool repeats = false;
    for (size_t i = 0; i < entries.size() && !repeats; ++i)
      for (size_t j = i + 1; j < entries.size() && !repeats; ++j)
        repeats = entries[i].type == entries[j].type && entries[i].ordinal == entries[j].ordinal;
    // With the same component written twice, references from the first writing may go stale as
    // they do with templates, so tracking is turned on for this call as well.
    trackFields_ += repeats ? 1 : 0;
    struct Untrack {
      int& depth;
      bool on;
      ~Untrack() { depth -= on ? 1 : 0; }
    } untrack{trackFields_, repeats};

    for (const Entry& e : entries) {
      if (e.type == "Transform") {
        Error(SceneError::UnknownComponentType, ctx, *e.fields, path,
              "the Transform is set with position, rotation and scale on the object");
        continue;
      }
      const ComponentTypeInfo* info = FindType(e.type);
      if (!info) {
        Error(SceneError::UnknownComponentType, ctx, *e.fields, path, "no component type \"" + e.type + "\"");
        continue;
      }
      if (!e.fields->is_object()) {
        Error(SceneError::WrongValueType, ctx, *e.fields, path, "the fields of " + e.type + " are an object", e.type);
        continue;
      }
      Component* c = nullptr;
      int seen = 0;
      // Picks an existing component of exactly this type, since typeid does not count derived
      // ones. This is how an instance or override changes what the template added instead of
      // adding another.
      for (auto& existing : g->components())
        if (std::type_index(typeid(*existing)) == info->type && ++seen == e.ordinal) {
          c = existing.get();
          break;
        }
      Where(ctx, *e.fields, path, e.type);
      try {
        if (!c) c = g->AddComponentInstance(info->create());
      } catch (...) {
        SaveWhere();
        throw;
      }
      ReadComponentFields(*info, c, *e.fields, ctx, path, e.listForm);
    }
  }

  // Writes the listed fields and leaves the rest alone, so values from a template or constructor
  // stay unless they are named here.
  void ReadComponentFields(const ComponentTypeInfo& info, Component* c, const JsonNode& fields, const Ctx& ctx,
                           const std::string& path, bool listForm) {
    const FieldTableBase& table = info.fields();
    void* self = info.toObject(c);
    ValueSite site = Site(ctx, path);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      std::string_view k = it.key();
      if (listForm && k == "type") continue;
      const FieldInfo* f = table.FindField(k);
      // "enabled" is looked at only when the table has no such field, so a component's own field
      // of that name comes first.
      if (!f) {
        if (k == "enabled") {
          if (!it.value().is_boolean())
            Error(SceneError::WrongValueType, ctx, it.value(), path, "\"enabled\" is true or false",
                  info.name + ".enabled");
          else
            c->SetEnabled(it.value().get<bool>());
          continue;
        }
        Error(SceneError::UnknownField, ctx, it.value(), path, info.name + " has no field \"" + std::string(k) + "\"",
              info.name + "." + std::string(k));
        continue;
      }
      // A field written again (instance over template, overrides) drops the references read
      // before, whose storage the new value may replace. Only objects built from a template
      // can be written twice, so only they keep track.
      void* key = trackFields_ > 0 && !f->isProperty() ? f->address(self) : nullptr;
      if (key) {
        auto dead = pendingByKey_.find(key);
        if (dead != pendingByKey_.end()) {
          // Follows the chain from the latest reference to the first. If a list read references 4
          // and 5, the map holds 5, whose previous is 4, and both are marked dead.
          for (size_t i = dead->second; i != kNoRef; i = pending_[i].previousSameKey) pending_[i].dead = true;
          pendingByKey_.erase(dead);
        }
      }
      // Tells OnReference which field and which remaps apply while ReadField runs, and is cleared
      // afterwards.
      currentKey_ = key;
      currentCtx_ = &ctx;
      std::string fieldPath;
      fieldPath.reserve(info.name.size() + 1 + k.size());
      fieldPath.append(info.name).append(1, '.').append(k);
      Where(ctx, it.value(), path, fieldPath);
      try {
        reader_.ReadField(*f, self, it.value(), site, fieldPath);
      } catch (...) {
        SaveWhere();
        throw;
      }
      currentKey_ = nullptr;
      currentCtx_ = nullptr;
    }
  }

  // [references]

  std::string Remapped(std::string path) const {
    // Outside a component field, as in settings, there are no remaps and the path stays as
    // written.
    if (!currentCtx_) return path;
    const auto& remaps = currentCtx_->remaps;
    // Innermost first, and only the first match is used, so a nested template's own paths go to
    // the nested instance.
    for (auto r = remaps.rbegin(); r != remaps.rend(); ++r) {
      const std::string& from = r->from;
      // The prefix has to end at a whole name: "Lamp" matches "Lamp", "Lamp/Bulb" and
      // "Lamp:Light", but not "Lamps/A".
      if (path.compare(0, from.size(), from) == 0 &&
          (path.size() == from.size() || path[from.size()] == '/' || path[from.size()] == ':'))
        return r->to + path.substr(from.size());
    }
    return path;
  }

  // Called by the reader for each reference it meets. The target may not exist yet, so it only
  // records where to write and what to look for.
  void OnReference(void* address, const ValueType& type, std::string path, const JsonNode& at, const ValueSite& site,
                   const std::string& fieldPath) {
    size_t previous = kNoRef;
    if (currentKey_) {
      // The map keeps the latest reference of a field and each record points to the one before, so
      // a list of references needs no container of its own.
      auto [it, added] = pendingByKey_.try_emplace(currentKey_, pending_.size());
      if (!added) previous = std::exchange(it->second, pending_.size());
    }
    pending_.push_back(PendingRef{address, &type, Remapped(std::move(path)), site.doc, &at, std::string(site.objectPath), fieldPath,
                                  false, previous});
  }

  // The scene's own objects come first. After that the world's roots are searched, which lets a
  // scene refer to objects that were there before it.
  GameObject* FindObject(const std::string& path) const {
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return it->second;
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (GameObject* root : world_.RootObjects(-1)) {
      // Roots may share a name, so the search goes on to the next when this one has no such child.
      if (root->name() != rootName || root->isDestroyed()) continue;
      if (slash == std::string::npos) return root;
      if (Transform* t = root->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  // Runs once, after the last object is built. Failures are reported one by one, so a single run
  // lists all references that do not resolve.
  void ResolveReferences() {
    for (PendingRef& p : pending_) {
      if (p.dead) continue;
      auto fail = [&](SceneError id, std::string message) {
        SceneIssue i;
        i.id = id;
        i.file = p.doc ? p.doc->file : std::string();
        i.line = p.doc ? p.doc->LineOf(*p.at) : 0;
        i.objectPath = p.objectPath;
        i.field = p.field;
        i.message = std::move(message);
        errors_.push_back(std::move(i));
      };
      auto [objectPath, spec] = SplitComponentPath(p.path);
      GameObject* g = FindObject(objectPath);
      if (!g) {
        fail(SceneError::DanglingReference, "no object at \"@" + objectPath + "\"");
        continue;
      }
      // A path without a component part means the object itself, unless the field wants a
      // component.
      Object* target = g;
      if (!spec.empty()) {
        std::string type;
        int ordinal = 1;
        if (!SplitOrdinal(spec, type, ordinal)) {
          fail(SceneError::WrongValueType, "a component reference is \"@Path:Type\" or \"@Path:Type#2\"");
          continue;
        }
        target = FindSceneComponent(*g, ComponentSpec{type, ordinal});
        // A base type named by the field itself ("@X:Collider" into Ref<Collider> when X has
        // a BoxCollider) takes the nth component the field accepts.
        if (!target && p.type->kind == FieldKind::ComponentRef && type == p.type->refTarget) {
          // Counts the components the field accepts, so "@X:Collider#2" takes the second collider
          // of whatever derived type.
          int seen = 0;
          for (auto& c : g->components())
            if (p.type->acceptsRef(c.get()) && ++seen == ordinal) {
              target = c.get();
              break;
            }
        }
        if (!target) {
          fail(SceneError::DanglingReference,
               fmt::format("\"@{}\" has no {}{}", objectPath, type, ordinal > 1 ? fmt::format(" #{}", ordinal) : ""));
          continue;
        }
      } else if (p.type->kind == FieldKind::ComponentRef) {
        // The field wants a component but none was named, so the first one it accepts is taken.
        target = nullptr;
        for (auto& c : g->components())
          if (p.type->acceptsRef(c.get())) {
            target = c.get();
            break;
          }
        if (!target) {
          fail(SceneError::DanglingReference, fmt::format("\"@{}\" has no {}", objectPath, p.type->refTarget));
          continue;
        }
      }
      // A component can be found by name and still be of the wrong type for this field, so this
      // has to pass before setRef.
      if (!p.type->acceptsRef(target)) {
        fail(SceneError::WrongValueType, fmt::format("\"@{}\" is not a {}", p.path, p.type->refTarget));
        continue;
      }
      p.type->setRef(p.address, target);
    }
  }

  World& world_;
  const ParsedScene& scene_;
  // Also decides the outcome: a single entry makes Run undo the build.
  std::vector<SceneIssue> errors_;
  std::vector<SceneIssue> warnings_;
  // Declared after errors_ because members are constructed in this order and it is given that
  // list.
  ValueReader reader_;
  std::unordered_map<std::string, GameObject*> byPath_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  // Addressed by index from pendingByKey_ and previousSameKey, so records are marked dead rather
  // than removed.
  std::vector<PendingRef> pending_;
  std::unordered_map<void*, size_t> pendingByKey_;  // field address -> its latest reference
  std::vector<std::pair<std::string, const ComponentTypeInfo*>> typeCache_;
  std::vector<ComponentEntry> entries_;
  int trackFields_ = 0;  // > 0 while an object made from a template is built
  void* currentKey_ = nullptr;
  const Ctx* currentCtx_ = nullptr;
  std::map<int, std::string> previousLayerNames_;
  // Every object made, so a build that stops part way can take them all back.
  std::vector<Ref<GameObject>> created_;
  size_t maxObjects_ = kMaxSceneObjects;
  bool tooMany_ = false;
  // Where the build is, for an exception's report.
  const JsonDoc* currentDoc_ = nullptr;
  const JsonNode* currentNode_ = nullptr;
  const std::string* currentPath_ = nullptr;
  std::string_view currentField_;
  bool whereSaved_ = false;
  std::string savedPath_;
  std::string savedField_;
};

}  // namespace

// Each call has its own Builder and the parsed scene is const, so one ParsedScene can be built
// several times.
SceneLoadResult SceneLoader::Build(World& world, const ParsedScene& scene, const SceneLoadOptions& options) {
  return Builder(world, scene).Run(options);
}

SceneLoadResult SceneLoader::Load(World& world, const std::string& scenesRoot, const std::string& file,
                                  const SceneLoadOptions& options) {
  SceneLoadResult result;
  // When parsing fails, the result holds its errors and the world has not been touched.
  std::shared_ptr<ParsedScene> parsed = Parse(scenesRoot, file, result.errors);
  if (!parsed) return result;
  return Build(world, *parsed, options);
}

}  // namespace tf
