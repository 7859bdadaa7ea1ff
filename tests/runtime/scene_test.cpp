// Scene objects: paths, activity, transforms, cloning, buttons, and the scene file loader with its
// bounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/scene/button.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {

// Canvas / A / B / C, with a "Scroll View/Viewport/Content" branch beside A.
struct Tree {
  SceneObject root{"Canvas"};
  SceneObject& a = root.AddChild("A");
  SceneObject& b = a.AddChild("B");
  SceneObject& c = b.AddChild("C");
  SceneObject& scroll = root.AddChild("Scroll View");
  SceneObject& content = scroll.AddChild("Viewport").AddChild("Content");
};

TEST(SceneObjectPaths, FindsByPath) {
  Tree t;
  struct Case { const char* path; SceneObject* want; };
  for (Case c : {Case{"A", &t.a}, Case{"A/B/C", &t.c}, Case{"Scroll View/Viewport/Content", &t.content},
                 Case{"", &t.root}, Case{"A/C", nullptr}, Case{"B", nullptr}, Case{"A/B/C/D", nullptr},
                 Case{"Scroll", nullptr}, Case{"A//B", nullptr}})
    EXPECT_EQ(t.root.Find(c.path), c.want) << c.path;
  EXPECT_EQ(t.c.Path(), "Canvas/A/B/C");
}

TEST(SceneObjectActivity, OwnFlagAndHierarchyOverThreeLevels) {
  struct Case { bool a, b, c; bool c_visible; };
  for (Case k : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                 Case{true, true, false, false}}) {
    Tree t;
    t.a.SetActive(k.a);
    t.b.SetActive(k.b);
    t.c.SetActive(k.c);
    EXPECT_EQ(t.c.activeSelf(), k.c);
    EXPECT_EQ(t.c.activeInHierarchy(), k.c_visible) << k.a << k.b << k.c;
  }
}

TEST(RectTransforms, WorldValuesThroughRotatedAndScaledParents) {
  Tree t;
  t.a.transform().localPosition = {100, 50, 0};
  t.a.transform().localRotation = 90;  // counter-clockwise
  t.a.transform().localScale = {2, 2, 1};
  t.b.transform().localPosition = {10, 0, 0};
  // B sits 10 units along A's x axis, which A's turn points up, doubled by A's scale.
  Vector3 p = t.b.transform().position();
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 70, 1e-4);
  EXPECT_FLOAT_EQ(t.b.transform().lossyScale().x, 2);
  EXPECT_FLOAT_EQ(t.b.transform().rotation(), 90);

  // Writing world values lands back on the same world values.
  t.c.transform().SetPosition({-30, 12, 0});
  Vector3 back = t.c.transform().position();
  EXPECT_NEAR(back.x, -30, 1e-4);
  EXPECT_NEAR(back.y, 12, 1e-4);
  t.c.transform().SetRotation(45);
  EXPECT_FLOAT_EQ(t.c.transform().localRotation, -45);
  EXPECT_FLOAT_EQ(t.c.transform().rotation(), 45);
}

TEST(RectTransforms, PivotPlacesTheRectangle) {
  SceneObject o;
  o.transform().size = {16, 100};
  o.transform().pivot = {0.5f, 0};
  EXPECT_TRUE(o.transform().ContainsWorldPoint({0, 99, 0}));
  EXPECT_FALSE(o.transform().ContainsWorldPoint({0, -1, 0}));
  o.transform().localRotation = 90;  // now the rectangle runs to the left
  EXPECT_TRUE(o.transform().ContainsWorldPoint({-99, 0, 0}));
  EXPECT_FALSE(o.transform().ContainsWorldPoint({0, 99, 0}));
}

TEST(Cloning, CopiesSubtreeAndBuiltInsAsLastChildAndLeavesTemplate) {
  Tree t;
  SceneObject& tmpl = t.root.AddChild("Template");
  tmpl.SetActive(false);
  tmpl.transform().localScale = {0.5f, 0.5f, 1};
  auto& img = tmpl.AddComponent<Image>();
  img.color = {1, 0, 0, 1};
  auto& button = tmpl.AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  tmpl.AddChild("Count").AddComponent<Text>().SetText("7");

  SceneObject& clone = SceneObject::Instantiate(tmpl, t.a);
  EXPECT_EQ(t.a.children().back().get(), &clone);
  EXPECT_EQ(clone.name(), "Template");
  EXPECT_FALSE(clone.activeSelf());
  EXPECT_FLOAT_EQ(clone.transform().localScale.x, 0.5f);
  ASSERT_NE(clone.GetComponent<Image>(), nullptr);
  EXPECT_EQ(clone.GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
  ASSERT_NE(clone.Find("Count"), nullptr);
  EXPECT_EQ(clone.Find("Count")->GetComponent<Text>()->text(), "7");
  EXPECT_EQ(clone.GetComponent<Button>()->ListenerCount(), 0u);

  clone.GetComponent<Image>()->color = {0, 1, 0, 1};
  clone.Find("Count")->GetComponent<Text>()->SetText("8");
  EXPECT_EQ(img.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(tmpl.Find("Count")->GetComponent<Text>()->text(), "7");
  EXPECT_EQ(&clone.transform(), clone.GetComponent<RectTransform>());
}

TEST(Buttons, InactiveOrNotInteractableCallsNoListener) {
  struct Case { bool active, interactable; int calls; };
  for (Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    SceneObject parent;
    SceneObject& o = parent.AddChild("B");
    auto& b = o.AddComponent<Button>();
    int calls = 0;
    b.AddListener([&] { ++calls; });
    parent.SetActive(c.active);
    b.interactable = c.interactable;
    b.OnPointerClick();
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(SceneFiles, BadEntriesAreReportedByTheirJsonPath) {
  struct Case { const char* text; const char* error; };
  for (Case c : {
           Case{R"({"name":"A","children":[{"name":"B"},{"name":"C","components":[{"type":"Image","color":"red"}]}]})",
                "/children/1/components/0/color: expected a colour text \"#RRGGBB\" or \"#RRGGBBAA\""},
           Case{R"({"name":"A","components":[{"type":"Nope"}]})", "/components/0/type: unknown component type \"Nope\""},
           Case{R"({"name":"A","rect":{"pos":[1]}})", "/rect/pos: expected a list of 2 to 3 numbers"},
           Case{R"({"children":[]})", "/name: expected the object's name"},
           Case{R"([{"name":"A"}, 7])", "/1: expected an object"},
           Case{R"({"name":"A","components":[{"type":"Text","align":"Middle"}]})", "/components/0/align: unknown alignment \"Middle\""},
           // Numbers are checked before they are converted.
           Case{R"({"name":"A","components":[{"type":"Text","size":1e30}]})", "/components/0/size: expected a whole number from 1 to 512"},
           Case{R"({"name":"A","components":[{"type":"Text","size":0}]})", "/components/0/size: expected a whole number from 1 to 512"},
           Case{R"({"name":"A","components":[{"type":"Text","size":20.5}]})", "/components/0/size: expected a whole number from 1 to 512"},
           Case{R"({"name":"A","components":[{"type":"GridLayout","columns":-3e9}]})",
                "/components/0/columns: expected a whole number from 1 to 1000"},
           Case{R"({"name":"A","rect":{"pos":[1e300,0]}})", "/rect/pos/0: expected a number within the float range, found 1e+300"},
           Case{R"({"name":"A","rect":{"rot":-1e39}})", "/rect/rot: expected a number within the float range, found -1e+39"},
           Case{R"({"name":"A","components":[{"type":"Image","slice":1e39}]})",
                "/components/0/slice: expected a number within the float range, found 1e+39"},
       }) {
    SceneObject root;
    SceneLoadResult r = LoadScene(c.text, root);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.error);
    EXPECT_TRUE(root.children().empty()) << "nothing of a bad file is added";
  }
  SceneObject root;
  SceneLoadResult r = LoadScene("{\"name\": ", root);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().find("not JSON"), std::string::npos);
}

// n objects, each the only child of the one before.
std::string NestedObjects(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += R"({"name":"o","children":[)";
  for (int i = 0; i < n; ++i) text += "]}";
  return text;
}

TEST(SceneFiles, TheFileIsBoundedInSizeNestingAndEntries) {
  std::string many = R"({"name":"A","children":[)";
  for (int i = 0; i < 20000; ++i) many += std::string(i ? "," : "") + R"({"name":"b"})";
  many += "]}";
  std::string long_type(5000, 'T');
  struct Case {
    std::string text;
    const char* error;  // the start of the error; empty when the file loads
  };
  const Case cases[] = {
      {NestedObjects(32), ""},  // 64 arrays and objects
      {NestedObjects(33), "nested deeper than 64 arrays and objects"},
      {NestedObjects(20000), "nested deeper than 64 arrays and objects"},
      {"[1e400]", "not readable JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {many, "/children/19999: more than 20000 objects and components"},
      {R"({"name":"A","components":[{"type":")" + long_type + R"("}]})", "/components/0/type: unknown component type \"TTTT"},
      {std::string(kMaxSceneBytes + 1, ' '), "the text is 1048577 bytes, more than the 1048576 it may have"},
  };
  for (const Case& c : cases) {
    SceneObject root;
    SceneLoadResult r = LoadScene(c.text, root);
    EXPECT_EQ(r.ok(), *c.error == 0) << r.error();
    EXPECT_EQ(r.error().rfind(c.error, 0), 0u) << r.error();
    EXPECT_LT(r.error().size(), 250u);
    EXPECT_EQ(root.children().size(), r.ok() ? 1u : 0u);
  }
}

TEST(SceneFiles, AFileThatCannotBeReadIsAnErrorNamingIt) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("numpath-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.json");
  std::ofstream(dir / "big.json") << std::string(kMaxSceneBytes + 1, ' ');
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {(dir / "missing.json").string(), "no such file"},
      {(dir / "folder.json").string(), "it is not a regular file"},
      {(dir / "big.json").string(), "it is 1048577 bytes, more than the 1048576 it may have"},
  };
  for (const Case& c : cases) {
    SceneObject root;
    SceneLoadResult r = LoadSceneFile(c.path, root);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "cannot read " + c.path + ": " + c.error);
  }
  std::filesystem::remove_all(dir);
}

TEST(SceneFiles, ReadsObjectsAndComponents) {
  SceneObject root;
  ASSERT_TRUE(LoadScene(R"({"name":"Canvas","children":[
      {"name":"Title","active":false,"rect":{"pos":[1,2],"size":[300,50],"scale":[0.5],"rot":30,"pivot":[0,1]},
       "components":[{"type":"Text","text":"数字","size":48,"align":"UpperLeft","color":"#102030"}]}]})",
                        root));
  SceneObject* title = root.Find("Canvas/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->activeSelf());
  EXPECT_EQ(title->transform().localPosition, (Vector3{1, 2, 0}));
  EXPECT_EQ(title->transform().localScale, (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(title->transform().localRotation, 30);
  EXPECT_EQ(title->transform().pivot, (Vector2{0, 1}));
  Text* t = title->GetComponent<Text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "数字");
  EXPECT_EQ(t->fontSize(), 48);
  EXPECT_EQ(t->alignment(), TextAnchor::UpperLeft);
}

TEST(TextMeshes, OneQuadPerCharacterIncludingLineFeeds) {
  SceneObject o;
  Text& t = o.AddComponent<Text>();
  t.SetText("a\n数");
  EXPECT_EQ(t.Mesh().vertices.size(), 12u);
  EXPECT_EQ(t.Mesh().codepoints, (std::vector<char32_t>{U'a', U'\n', U'数'}));
  EXPECT_EQ(DecodeUtf8("\xff" "a"), (std::u32string{0xFFFD, U'a'}));
}

}  // namespace

TEST(GridLayouts, RowsFromTheTopLeftAndAShortLastRowCentredWhenAsked) {
  SceneObject panel;
  panel.transform().size = {520, 300};
  auto& grid = panel.AddComponent<GridLayout>();
  grid.cellSize = {100, 50};
  grid.spacing = {20, 10};
  grid.columns = 2;
  for (const char* name : {"A", "B", "Hidden", "C"}) panel.AddChild(name);
  panel.Find("Hidden")->SetActive(false);
  auto x_of = [&](const char* name) { return panel.Find(name)->transform().localPosition.x; };
  auto y_of = [&](const char* name) { return panel.Find(name)->transform().localPosition.y; };

  grid.Apply();
  EXPECT_EQ(x_of("A"), -60);
  EXPECT_EQ(x_of("B"), 60);
  EXPECT_EQ(x_of("C"), -60) << "a hidden child takes no cell; the short row starts at the left";
  EXPECT_EQ(y_of("A"), 125);
  EXPECT_EQ(y_of("C"), 65);

  grid.centerLastRow = true;
  grid.Apply();
  EXPECT_EQ(x_of("A"), -60) << "full rows stay as they were";
  EXPECT_EQ(x_of("C"), 0);
  panel.Find("B")->SetActive(false);
  grid.Apply();
  EXPECT_EQ(x_of("A"), -60);
  EXPECT_EQ(x_of("C"), 60);
  panel.Find("A")->SetActive(false);
  grid.Apply();
  EXPECT_EQ(x_of("C"), 0) << "a single button in the middle";
  EXPECT_EQ(y_of("C"), 125);
}

TEST(TextMeshes, BestFitShrinksATextWiderThanItsRectangleAndGrowsItBackWhenShorter) {
  Text::SetLayouter(nullptr);  // fixed advances: half the size for each ASCII character
  SceneObject o;
  o.transform().size = {76, 40};
  Text& t = o.AddComponent<Text>();
  t.SetFontSize(34);
  auto width = [&] {
    const auto& v = t.Mesh().vertices;
    float lo = v.front().position.x, hi = lo;
    for (const TextVertex& p : v) lo = std::min(lo, p.position.x), hi = std::max(hi, p.position.x);
    return hi - lo;
  };
  struct Case {
    bool best_fit;
    const char* text;
    int size;  // drawn at
  };
  const Case cases[] = {
      {true, "=-662", 30},  // 85 wide at 34, 75 at 30
      {true, "+7", 34},     // fits: the size set
      {true, "=-66200000", 15},
      {false, "=-662", 34},  // without best fit the text may run over
  };
  for (const Case& c : cases) {
    t.bestFit = c.best_fit;
    t.SetText(c.text);
    t.MarkDirty();
    EXPECT_EQ(width() <= 76, c.best_fit) << c.text;
    EXPECT_EQ(t.fontSize(), c.size) << c.text;
    EXPECT_EQ(t.preferredFontSize(), 34);
  }
  t.bestFit = true;
  t.minSize = 20;
  t.SetText("=-66200000");
  EXPECT_EQ((t.Mesh(), t.fontSize()), 20) << "never below the smallest size";
}

TEST(TextMeshes, WrappingBreaksAtTheLastBlankThatKeepsALineInsideAndBestFitMakesTheLinesFitTheHeight) {
  Text::SetLayouter(nullptr);  // fixed advances: half the size for each ASCII character, lines 1.2 sizes apart
  struct Case {
    const char* text;
    Vector2 room;
    bool best_fit;
    const char* shown;  // as laid out
    int size;           // drawn at
  };
  const Case cases[] = {
      {"aa bb cc dd", {100, 100}, false, "aa bb cc\ndd", 20},       // 110 wide on one line, 80 fits
      {"aa bb", {100, 100}, false, "aa bb", 20},                    // fits: left as it is
      {"aaaa bbbb cccc dddd", {50, 100}, false, "aaaa\nbbbb\ncccc\ndddd", 20},  // each line looked at anew
      {"ab\ncd ef gh ij kl", {100, 100}, false, "ab\ncd ef gh\nij kl", 20},  // a line feed starts a line of its own
      {"abcdefghijkl", {100, 100}, false, "abcdefghijkl", 20},      // no blank to break at: one line, over
      {"abcdefghijkl", {100, 100}, true, "abcdefghijkl", 16},       // best fit makes it fit
      {"aa bb cc dd", {100, 100}, true, "aa bb cc\ndd", 20},        // two lines fit the height at the size set
      {"aa bb cc dd", {100, 30}, true, "aa bb cc dd", 18},          // two lines do not: smaller, on one
  };
  for (const Case& c : cases) {
    SceneObject o;
    o.transform().size = c.room;
    Text& t = o.AddComponent<Text>();
    t.SetFontSize(20);
    t.wrap = true;
    t.bestFit = c.best_fit;
    t.SetText(c.text);
    const TextMesh& mesh = t.Mesh();
    EXPECT_EQ(t.shownText(), c.shown) << c.text;
    EXPECT_EQ(t.text(), c.text) << "the content itself is kept";
    EXPECT_EQ(mesh.codepoints.size(), DecodeUtf8(c.text).size()) << "a quad per character still";
    EXPECT_EQ(t.fontSize(), c.size) << c.text;
  }
}
