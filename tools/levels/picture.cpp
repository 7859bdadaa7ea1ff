// Board pictures; see picture.h.
#include "picture.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "backend/desktop/png.h"
#include "backend/headless/software_fonts.h"
#include "backend/headless/software_renderer.h"
#include "game/board/element.h"
#include "game/board/line.h"
#include "game/board/shown_board.h"
#include "game/model/board.h"
#include "game/model/number_list.h"
#include "game/puzzles/solver.h"
#include "game/ui/text_spacing.h"
#include "runtime/core/bounded_json.h"
#include "runtime/platform/api/platform.h"
#include "runtime/resources/resources.h"
#include "runtime/resources/sprite.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace levels {
namespace {

const nlohmann::json* FindObject(const nlohmann::json& object, const std::string& name) {
  if (!object.is_object()) return nullptr;
  if (object.value("name", std::string()) == name) return &object;
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (const auto& child : *children)
      if (const nlohmann::json* found = FindObject(child, name)) return found;
  return nullptr;
}

// The path of the answer in the order a player draws it: the winning path whose nodes are the
// level's answer_ids, or the answer_ids in their own order when no winning path has them.
std::vector<int> AnswerPath(const Chaper& level, const puzzle::Board& board) {
  std::vector<int> listed;
  for (int32_t n : NumberList::ReadAnswerIds(level.answer_ids, board.size()).numbers) listed.push_back(n - 1);
  const std::set<int> wanted(listed.begin(), listed.end());
  for (const auto& path : Solve(board, {.keep = 16}).winning_paths)
    if (std::set<int>(path.begin(), path.end()) == wanted) return path;
  return listed;
}

}  // namespace

Result<> Picture::WritePng(const std::filesystem::path& file) const { return Png::Write(file, width, height, rgba); }

Result<BoardPainter> BoardPainter::Load(const std::filesystem::path& assets) {
  // Read as the game reads it: a game file of bounded size, parsed with bounded nesting.
  const std::filesystem::path file = assets / "scene.json";
  const FileRead read = Platform::Current().ReadGameFile(file, kMaxSceneBytes);
  if (!read.bytes) return Failure{"cannot read the scene file " + file.string() + ": " + read.bytes.error()};
  BoundedJson::Limits limits;
  limits.max_bytes = kMaxSceneBytes;
  Result<nlohmann::json> parsed = BoundedJson::Parse(*read.bytes, limits);
  if (!parsed) return Failure{"cannot read the scene file " + file.string() + ": " + parsed.error()};
  const nlohmann::json& scene = *parsed;
  // The scene file holds one object or a list of them.
  nlohmann::json roots = scene.is_array() ? scene : nlohmann::json::array({scene});
  const nlohmann::json *game = nullptr, *backdrop = nullptr;
  for (const auto& root : roots) {
    if (!game) game = FindObject(root, "Game");
    if (!backdrop) backdrop = FindObject(root, "Backdrop");
  }
  if (!game || !FindObject(*game, "Element") || !FindObject(*game, "Line"))
    return Failure{file.string() + " has no board \"Game\" with the node template \"Element\" and the line template \"Line\""};
  // One picture: the backdrop behind everything, the board container shown below a caption.
  nlohmann::json board = *game;
  board["active"] = true;
  // A still picture of the board: what the board's own behaviours do in play (the feedback
  // while drawing) has no place in it, and they are the game's, not this tool's, to build.
  board.erase("components");
  board["rect"]["pos"] = {0, -20};
  nlohmann::json caption = {{"name", "Caption"},
                            {"rect", {{"pos", {0, 475}}, {"size", {700, 40}}}},
                            {"components", {{{"type", "Text"}, {"text", ""}, {"size", 26}, {"color", "#2D3142"},
                                             {"align", "MiddleCenter"}}}}};
  nlohmann::json children = nlohmann::json::array();
  if (backdrop) {
    nlohmann::json back = *backdrop;
    back["rect"] = {{"size", {kWidth, kHeight}}};
    back.erase("children");
    children.push_back(back);
  }
  children.push_back(board);
  children.push_back(caption);
  BoardPainter painter;
  painter.board_json_ = nlohmann::json({{"name", "Picture"}, {"rect", {{"size", {kWidth, kHeight}}}}, {"children", children}}).dump();
  Resources::SetRoot(assets);
  // The node template tightens its numbers with the letter-spacing effect.
  RegisterTextSpacing();
  // Every picture loads the same board: one that does not load is refused here, with the reason.
  SceneObject trial("Root");
  if (const SceneLoadResult loaded = LoadScene(painter.board_json_, trial); !loaded)
    return Failure{file.string() + ": the board does not load: " + loaded.error()};
  return painter;
}

Picture BoardPainter::Draw(const Chaper& level, const Details& table, bool show_answer, double zoom,
                           const std::string& caption) const {
  SceneObject root("Root");
  // The same text loaded once in Load, so it loads here too.
  (void)LoadScene(board_json_, root);
  SceneObject* nodes = root.Find("Picture/Game/Elements");
  SceneObject* lines = root.Find("Picture/Game/Lines");
  const SceneObject* node_template = root.Find("Picture/Game/Elements/Element");
  const SceneObject* line_template = root.Find("Picture/Game/Lines/Line");
  puzzle::Board board = puzzle::Board::Build(table.simple_detail);

  // As board loading lays a board out: one node per record, then one line per linked pair, shown
  // as a board that takes no touches.
  std::vector<Element*> elements;
  for (const Detail& d : board.nodes) {
    SceneObject& node = SceneObject::Instantiate(*node_template, *nodes);
    Element& element = node.AddComponent<Element>();
    node.transform().localScale = Vector3::One();
    element.InitMes(d, level.scale, level.offset_x, level.offset_y);
    elements.push_back(&element);
  }
  std::vector<Line*> drawn;
  for (auto [a, b] : board.lines) {
    SceneObject& object = SceneObject::Instantiate(*line_template, *lines);
    Line& line = object.AddComponent<Line>();
    object.transform().localScale = {0.02f, 0.02f, 0.02f};
    line.SetLineShowPos(elements[size_t(a)]->gameObject().transform(), elements[size_t(b)]->gameObject().transform(),
                        level.scale);
    drawn.push_back(&line);
  }
  ShownBoard shown;
  shown.Show(std::move(board), elements, drawn, nullptr);
  if (show_answer) {
    const puzzle::Board& laid = shown.board();
    const std::vector<int> path = AnswerPath(level, laid);
    for (int n : path)
      if (Element* node = laid.Has(n) ? shown.Node(n) : nullptr) node->IsUsed();
    for (size_t k = 1; k < path.size(); ++k)
      if (int line = laid.LineBetween(path[k - 1], path[k]); line >= 0) shown.lines()[size_t(line)]->SetLineShowActive();
  }
  if (SceneObject* text = root.Find("Picture/Caption"))
    if (Text* t = text->GetComponent<Text>()) t->SetText(caption);

  InstallSoftwareTextLayouter(&root);
  DrawList list;
  list.Build(root);
  const int width = std::max(1, int(std::lround(kWidth * zoom))), height = std::max(1, int(std::lround(kHeight * zoom)));
  SoftwareRenderer renderer(width, height, {float(kWidth), float(kHeight)});
  renderer.Clear({1, 1, 1, 1});
  renderer.Draw(list, &SoftwareFonts::Shared());
  return {width, height, renderer.pixels()};
}

Picture BoardPainter::Sheet(const std::vector<Board>& boards, bool show_answer, int columns, double zoom) const {
  const int gap = 6, cell_w = int(std::lround(kWidth * zoom)), cell_h = int(std::lround(kHeight * zoom));
  const int rows = std::max(1, int((boards.size() + size_t(columns) - 1) / size_t(columns)));
  Picture sheet;
  sheet.width = columns * (cell_w + gap) + gap;
  sheet.height = rows * (cell_h + gap) + gap;
  sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
  for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;  // black between the boards
  for (size_t k = 0; k < boards.size(); ++k) {
    const Board& board = boards[k];
    Picture cell = Draw(board.level, board.table, show_answer, zoom, board.caption);
    const int x0 = gap + int(k % size_t(columns)) * (cell_w + gap), y0 = gap + int(k / size_t(columns)) * (cell_h + gap);
    for (int y = 0; y < std::min(cell.height, cell_h); ++y)
      std::copy_n(&cell.rgba[size_t(y) * size_t(cell.width) * 4], size_t(std::min(cell.width, cell_w)) * 4,
                  &sheet.rgba[(size_t(y0 + y) * size_t(sheet.width) + size_t(x0)) * 4]);
  }
  return sheet;
}

}  // namespace levels
