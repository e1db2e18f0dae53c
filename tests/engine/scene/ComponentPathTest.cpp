// "Path:Type#N", read the same way by the loader, the checks and the scene writer.
#include "engine/scene/ComponentPath.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(ComponentPathTest, OrdinalsAreWholeNumbersFromOneAndNothingElse) {
  struct Case {
    const char* spec;
    bool ok;
    const char* type;
    int ordinal;
  };
  // Without a "#" the ordinal is 1. Signs, trailing letters, zero and a missing type are refused,
  // and so is a number too large for a 32-bit int, rather than being wrapped.
  const Case cases[] = {
      {"Animator", true, "Animator", 1},   {"Animator#1", true, "Animator", 1}, {"Animator#12", true, "Animator", 12},
      {"Animator#x", false, "", 0},        {"Animator#0", false, "", 0},        {"Animator#-2", false, "", 0},
      {"Animator#+2", false, "", 0},       {"Animator#2x", false, "", 0},       {"Animator#", false, "", 0},
      {"#2", false, "", 0},                {"", false, "", 0},                  {"Animator#99999999999", false, "", 0},
  };
  for (const Case& c : cases) {
    auto spec = ParseComponentSpec(c.spec);
    ASSERT_EQ(spec.has_value(), c.ok) << c.spec;
    // For a refused spec the type and ordinal in the row are only fillers, so there is nothing to
    // compare.
    if (!spec) continue;
    EXPECT_EQ(spec->type, c.type) << c.spec;
    EXPECT_EQ(spec->ordinal, c.ordinal) << c.spec;
  }
}

TEST(ComponentPathTest, TheTypeFollowsTheLastColonAfterTheLastSlash) {
  struct Case {
    const char* path;
    const char* object;
    const char* spec;
  };
  // Only a colon after the last slash separates a type. In "Odd:Name/Child:Button" the first colon
  // stays in the object path and the second one splits off Button.
  const Case cases[] = {
      {"Root/Child:Animator#2", "Root/Child", "Animator#2"},
      {"Root/Child", "Root/Child", ""},
      {"Odd:Name/Child", "Odd:Name/Child", ""},  // a colon inside an object's name
      {"Odd:Name/Child:Button", "Odd:Name/Child", "Button"},
  };
  for (const Case& c : cases) {
    ComponentPath p = SplitComponentPath(c.path);
    EXPECT_EQ(p.objectPath, c.object) << c.path;
    EXPECT_EQ(p.spec, c.spec) << c.path;
  }
}

}  // namespace
}  // namespace tf
