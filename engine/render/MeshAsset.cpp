// [SECTION] reading a mesh file
// [SECTION] loaders: meshes, and the triangle lists mesh colliders take
// [SECTION] scene check: mesh files shadowed by primitives
#include "engine/render/MeshAsset.h"

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneChecks.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>

namespace tf {

// [SECTION] reading a mesh file

namespace {

// A reader for this one format, straight into the mesh's arrays: a generated path holds tens of
// thousands of numbers, and a general JSON tree with a line for every value costs several times
// more than the numbers themselves. It takes what JSON allows here (and // and /* */ comments)
// and names the line of the first fault.
class MeshReader {
 public:
  MeshReader(std::string_view text, const std::string& file) : s_(text), file_(file) {}

  // Good for one call per reader, since the position, line count and triangle lines are not reset.
  // A Failure thrown at any depth ends here as a null mesh and a message in error_.
  std::shared_ptr<Mesh> Read() {
    try {
      return ReadMesh();
    } catch (const Failure& f) {
      error_ = f.line > 0 ? fmt::format("{}:{}: {}", file_, f.line, f.message) : fmt::format("{}: {}", file_, f.message);
      return nullptr;
    }
  }
  const std::string& error() const { return error_; }

 private:
  struct Failure {
    int line;
    std::string message;
  };
  // Without a line the fault is placed where reading stands now. Element readers pass the line
  // they saved at the start, because Space() may have moved on to a later one by the time the
  // fault shows.
  [[noreturn]] void Fail(std::string message, int line = -1) { throw Failure{line < 0 ? line_ : line, std::move(message)}; }

  std::shared_ptr<Mesh> ReadMesh() {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    // Zero also means "not seen yet". That works because line_ starts at 1, so one array serves
    // for duplicate keys, missing keys and error positions.
    int lines[5] = {0, 0, 0, 0, 0};  // where each key was: vertices, triangles, uv, normals, colors
    // The order here is shared with the cases of the switch below and with the indexes into lines;
    // change all three together.
    static const char* const kKeys[] = {"vertices", "triangles", "uv", "normals", "colors"};
    Space();
    if (Peek() != '{') Fail("expected an object with \"vertices\" and \"triangles\"");
    const int top = line_;
    ++pos_;
    Space();
    if (Peek() == '}') {
      ++pos_;
    } else {
      while (true) {
        Space();
        const int keyLine = line_;
        std::string key = String("a key");
        size_t k = 0;
        while (k < 5 && key != kKeys[k]) ++k;
        if (k == 5) Fail("unknown key \"" + key + "\" (vertices, triangles, uv, normals, colors)", keyLine);
        if (lines[k]) Fail("\"" + key + "\" appears twice", keyLine);
        lines[k] = keyLine;
        Space();
        Expect(':');
        Space();
        switch (k) {
          case 0: Vectors<3>(vertices, "vertices"); break;
          case 1: Indices(triangles); break;
          case 2: Vectors<2>(uv, "uv"); break;
          case 3: Vectors<3>(normals, "normals"); break;
          default: Colors(colors); break;
        }
        Space();
        if (Peek() == ',') {
          // A comma must be followed by another key: the next round calls String(), which refuses
          // a closing brace.
          ++pos_;
          continue;
        }
        Expect('}');
        break;
      }
    }
    Space();
    if (pos_ < s_.size()) Fail("unexpected text after the end of the mesh");
    if (!lines[0]) Fail("no \"vertices\" list", top);
    if (!lines[1]) Fail("no \"triangles\" list", top);
    // Indices can only be checked once the whole object is read, because "triangles" may stand
    // before "vertices". Doing it ahead of Validate() lets the message name the line of the index
    // itself.
    for (size_t i = 0; i < triangles.size(); ++i)
      if (triangles[i] >= vertices.size())
        Fail(fmt::format("triangles[{}]: index {} out of range for {} vertices", i, triangles[i], vertices.size()),
             triangleLines_[i]);

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUV(std::move(uv));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    if (std::string problem = mesh->Validate(); !problem.empty()) {
      // Lengths are the faults left; point at the list whose length is wrong.
      const size_t n = mesh->vertices().size();
      // An index count that is not a multiple of three belongs to "triangles", the starting value.
      // The tests below go in the same order as those in Validate(), so the line fits the message
      // when several lists are wrong.
      int at = lines[1];
      if (!mesh->normals().empty() && mesh->normals().size() != n) at = lines[3];
      else if (!mesh->uv().empty() && mesh->uv().size() != n) at = lines[2];
      else if (!mesh->colors().empty() && mesh->colors().size() != n) at = lines[4];
      Fail(problem, at);
    }
    // Needs positions and triangles in place. An empty "normals" list counts as missing and is
    // computed too.
    if (mesh->normals().empty()) mesh->RecalculateNormals();
    return mesh;
  }

  // --- lists

  template <int N, typename V>
  void Vectors(std::vector<V>& out, const char* key) {
    List(key, [&](size_t i) {
      const int line = line_;
      if (Peek() != '[') Fail(fmt::format("{}[{}]: expected a list of {} numbers", key, i, N));
      ++pos_;
      V v;
      int n = 0;
      Space();
      if (Peek() != ']')
        while (true) {
          Space();
          double d = Number(key, i);
          // Surplus values are counted but not stored, so [1, 2, 3, 4] in "vertices" writes three
          // components and is then reported as 4 values.
          if (n < N) v[n] = static_cast<float>(d);
          // Tested after narrowing to float: 1e39 is finite as a double but becomes infinity here.
          if (n < N && !std::isfinite(v[n]))
            Fail(fmt::format("{}[{}]: {} is not a finite number", key, i, d), line);
          ++n;
          Space();
          if (Peek() == ',') {
            ++pos_;
            continue;
          }
          break;
        }
      Expect(']');
      if (n != N) Fail(fmt::format("{}[{}]: expected a list of {} numbers, found {} values", key, i, N, n), line);
      out.push_back(v);
    });
  }

  void Indices(std::vector<uint32_t>& out) {
    List("triangles", [&](size_t i) {
      const int line = line_;
      const size_t from = pos_;
      // Takes every character a number could hold, not just digits, so that a message can quote
      // "-1" or "1.5" whole.
      while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' ||
                                  s_[pos_] == '.' || s_[pos_] == 'e' || s_[pos_] == 'E' || s_[pos_] == '+'))
        ++pos_;
      std::string_view token = s_.substr(from, pos_ - from);
      uint32_t index = 0;
      auto r = std::from_chars(token.data(), token.data() + token.size(), index);
      // The conversion must use up the whole token. For "1.5" it stops at the point, "-1" does not
      // parse as unsigned, and 4294967296 is out of range for 32 bits; all three are refused.
      if (token.empty() || r.ec != std::errc() || r.ptr != token.data() + token.size())
        Fail(fmt::format("triangles[{}]: {} is not a vertex index", i, token.empty() ? Found() : std::string(token)),
             line);
      out.push_back(index);
      // Grows in step with the indices, so triangleLines_[i] is the line of triangles[i] when the
      // range check needs it.
      triangleLines_.push_back(line);
    });
  }

  void Colors(std::vector<Color>& out) {
    List("colors", [&](size_t i) {
      const int line = line_;
      if (Peek() == '"') {
        std::string text = String("a colour");
        // Alpha starts at 1 and stays there when the text has only six hex digits.
        Color c(0, 0, 0, 1);
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        // Each round reads one pair of digits. "#ff8000" has 7 characters, so k runs 0 to 2 and
        // gives 255, 128 and 0, or about 1, 0.502 and 0; nine characters add a fourth round for
        // alpha.
        for (size_t k = 0; ok && k * 2 + 1 < text.size(); ++k) {
          int hi = Hex(text[1 + k * 2]), lo = Hex(text[2 + k * 2]);
          // A bad digit ends the loop. The component written from it just below is never used,
          // since Fail() follows.
          ok = hi >= 0 && lo >= 0;
          c[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) Fail(fmt::format("colors[{}]: expected a colour [r, g, b, a] or \"#rrggbb[aa]\", found \"{}\"", i, text), line);
        out.push_back(c);
        return;
      }
      Color c(0, 0, 0, 1);
      if (Peek() != '[') Fail(fmt::format("colors[{}]: expected a colour [r, g, b, a] or \"#rrggbb[aa]\"", i));
      ++pos_;
      int n = 0;
      Space();
      if (Peek() != ']')
        while (true) {
          Space();
          double d = Number("colors", i);
          if (n < 4) c[n] = static_cast<float>(d);
          // Written as a negation so that a NaN, which fails both comparisons, is refused as well.
          // Components past the fourth are range checked too, before their count is.
          if (!(d >= 0 && d <= 1)) Fail(fmt::format("colors[{}]: component {} is {}, not within 0 to 1", i, n, d), line);
          ++n;
          Space();
          if (Peek() == ',') {
            ++pos_;
            continue;
          }
          break;
        }
      Expect(']');
      if (n != 3 && n != 4)
        Fail(fmt::format("colors[{}]: expected a colour [r, g, b, a] or \"#rrggbb[aa]\", found {} values", i, n), line);
      out.push_back(c);
    });
  }

  // Runs `element` for each element of a list; the list is what comes next.
  template <typename F>
  void List(const char* key, F&& element) {
    // The callback is called with pos_ on the first character of its element and must leave pos_
    // just past the last one; whitespace and commas are handled here.
    if (Peek() != '[') Fail(fmt::format("\"{}\" is a list", key));
    ++pos_;
    Space();
    // The empty list needs its own exit because the loop below starts by reading an element. For
    // the same reason a trailing comma fails: the callback is handed the closing bracket.
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    for (size_t i = 0;; ++i) {
      Space();
      element(i);
      Space();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      Expect(']');
      return;
    }
  }

  // --- tokens

  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  // For messages only. Peek() gives a zero character at the end of the text, which would not be
  // readable in a message, so the end is put into words.
  std::string Found() const {
    if (pos_ >= s_.size()) return "the end of the file";
    return fmt::format("'{}'", s_[pos_]);
  }

  void Expect(char c) {
    if (Peek() != c) Fail(pos_ >= s_.size() ? fmt::format("expected '{}' but the file ended", c)
                                            : fmt::format("expected '{}', found {}", c, Found()));
    ++pos_;
  }

  // The one place that advances line_. A line comment stops in front of its newline, leaving that
  // for the next round to count.
  void Space() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        // By the time an unclosed comment is noticed, line_ is at the end of the file, so the
        // opening line is kept for the message.
        const int start = line_;
        pos_ += 2;
        while (pos_ + 1 < s_.size() && !(s_[pos_] == '*' && s_[pos_ + 1] == '/')) {
          if (s_[pos_] == '\n') ++line_;
          ++pos_;
        }
        if (pos_ + 1 >= s_.size()) Fail("comment is not closed", start);
        pos_ += 2;
      } else {
        break;
      }
    }
  }

  std::string String(const char* what) {
    if (Peek() != '"') Fail(fmt::format("expected {}, found {}", what, Found()));
    ++pos_;
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      if (s_[pos_] == '\n') Fail("a string runs past the end of its line");
      // The backslash is dropped and the next character taken as it stands: an escaped quote does
      // not end the string, and \n gives the letter n.
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) ++pos_;
      out += s_[pos_++];
    }
    Expect('"');
    return out;
  }

  // A JSON number (no leading '+', no "inf" or "nan").
  double Number(const char* key, size_t i) {
    const char c = Peek();
    // from_chars would accept the words "inf" and "nan", so the first character is checked before
    // it is called.
    if (c != '-' && !std::isdigit(static_cast<unsigned char>(c)))
      Fail(fmt::format("{}[{}]: expected a number, found {}", key, i, Found()));
    double d = 0;
    auto r = std::from_chars(s_.data() + pos_, s_.data() + s_.size(), d);
    // For a number such as 1e999 from_chars still sets ptr past the digits, which lets the message
    // quote it in full.
    if (r.ec == std::errc::result_out_of_range)
      Fail(fmt::format("{}[{}]: {} is not a finite number", key, i, std::string(s_.data() + pos_, r.ptr)));
    if (r.ec != std::errc()) Fail(fmt::format("{}[{}]: expected a number, found {}", key, i, Found()));
    pos_ = static_cast<size_t>(r.ptr - s_.data());
    return d;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string_view s_;
  // A reference, and s_ is a view: the file name and the text must both outlive the reader.
  const std::string& file_;
  size_t pos_ = 0;
  int line_ = 1;
  std::vector<int> triangleLines_;
  std::string error_;
};

}  // namespace

// `error` is written only on failure, so callers should go by the returned pointer.
std::shared_ptr<Mesh> MeshFromJson(std::string_view text, const std::string& file, std::string& error) {
  MeshReader reader(text, file);
  auto mesh = reader.Read();
  if (!mesh) error = reader.error();
  return mesh;
}

std::shared_ptr<Mesh> LoadMeshAsset(std::string_view name) {
  const std::string file = "meshes/" + std::string(name) + ".json";
  std::string text;
  // A missing file is not marked broken; only one that was read and refused is, further down. The
  // TriangleMesh loader relies on this difference.
  if (!ReadWholeFile(Assets::Root() + "/" + file, text)) return nullptr;
  std::string error;
  auto mesh = MeshFromJson(text, file, error);
  if (!mesh) {
    LogError(error);
    Assets::MarkBroken<Mesh>(name);
  }
  return mesh;
}

// [SECTION] loaders: meshes, and the triangle lists mesh colliders take

namespace {
// Initialising this constant is what registers both loaders; its value carries no information.
const bool kMeshLoadersRegistered = [] {
  Assets::RegisterLoader<Mesh>([](std::string_view name) -> std::shared_ptr<Asset> {
    if (auto primitive = Primitives::ByName(name)) return primitive;
    return LoadMeshAsset(name);
  });
  Assets::RegisterLoader<TriangleMesh>([](std::string_view name) -> std::shared_ptr<Asset> {
    // Going through the mesh registry gives colliders the same names as renderers, primitives
    // included, and the same file checks.
    auto mesh = Assets::Get<Mesh>(name);
    if (!mesh) {
      // Passes the broken mark on to the collider type, so a bad file is not taken for an unknown
      // name there.
      if (Assets::IsBroken<Mesh>(name)) Assets::MarkBroken<TriangleMesh>(name);
      return nullptr;
    }
    return mesh->ToTriangleMesh();
  });
  return true;
}();

// [SECTION] scene check: mesh files shadowed by primitives

const bool kShadowCheckRegistered = RegisterAssetFileCheck([](const std::string& assetRoot) {
  std::vector<SceneIssue> issues;
  // With an error code the iterator does not throw on a missing meshes folder: there is nothing to
  // walk and no issues are returned.
  std::error_code ec;
  // A sorted set, so the issues come out in name order whatever order the file system lists the
  // files in.
  std::set<std::string> stems;
  for (auto& e : std::filesystem::directory_iterator(assetRoot + "/meshes", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") stems.insert(e.path().stem().string());
  for (const std::string& stem : stems) {
    // This builds the whole primitive just to learn whether the name is taken, so its cost grows
    // with the number of files that clash.
    if (!Primitives::ByName(stem)) continue;
    SceneIssue i;
    i.id = SceneError::ShadowedAsset;
    i.file = "meshes/" + stem + ".json";
    i.message = "never read: the primitive mesh \"" + stem + "\" has this name";
    issues.push_back(std::move(i));
  }
  return issues;
});

}  // namespace

}  // namespace tf
