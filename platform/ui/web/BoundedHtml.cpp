/*
 * Parses a page with gumbo and measures its tree without recursion. Only when the tree is too deep
 * or too large does it write the tree back as HTML under the limits. The parse output is freed
 * before returning, whichever path is taken.
 */
#include "ui/web/BoundedHtml.h"

#include <gumbo.h>

#include <string_view>
#include <vector>

namespace ui::web {

namespace {

// The deepest level reached (the document is level 0) and the count of every node, text included.
struct Shape {
  int depth = 0;
  size_t nodes = 0;
};

// Only document, element and template nodes have children. Text, whitespace, CDATA and comment
// nodes give null.
const GumboVector* childrenOf(const GumboNode* node) {
  if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
  if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) return &node->v.element.children;
  return nullptr;
}

// Depth-first walk on an explicit stack. For example, document > html > body > p > text yields
// depth 4 and 5 nodes.
Shape measure(const GumboNode* root) {
  Shape shape;
  std::vector<std::pair<const GumboNode*, int>> stack{{root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    ++shape.nodes;
    shape.depth = std::max(shape.depth, depth);
    if (const GumboVector* kids = childrenOf(node))
      for (unsigned i = 0; i < kids->length; ++i) stack.push_back({static_cast<const GumboNode*>(kids->data[i]), depth + 1});
  }
  return shape;
}

// Values are always written inside double quotes, so a double quote is escaped only in attributes
// and a single quote is never escaped.
void escaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
}

// For an unknown tag, the name comes from the source text, is lower-cased, and falls back to
// "span" when nothing is left.
std::string tagName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  std::string name(piece.data, piece.length);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.empty() ? "span" : name;
}

// These elements get no closing tag, and their children are not written.
bool isVoid(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL: case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR:
      return true;
    default:
      return false;
  }
}

// Text inside script and style is written as it stands, because escaping it would change the code.
bool isRawText(GumboTag tag) { return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE; }

// Writes the tree back, iteratively: an entry is a node to open, or (node == nullptr) a closing
// tag to write.
std::string serialize(const GumboNode* root) {
  // Each node that is opened costs one unit. With 50,000 units, the 50,001st node in document
  // order and every later one is skipped.
  std::string out;
  size_t budget = HtmlLimits::kMaxNodes;
  struct Step {
    const GumboNode* node;
    int depth;
    std::string close;
  };
  std::vector<Step> stack{{root, 0, {}}};
  while (!stack.empty()) {
    Step step = std::move(stack.back());
    stack.pop_back();
    // Closing entries are written even after the budget runs out, so every opened tag is closed.
    if (!step.node) {
      out += step.close;
      continue;
    }
    if (budget == 0) continue;
    --budget;
    const GumboNode* node = step.node;
    const GumboNode* parent = node->parent;
    bool raw = parent && parent->type == GUMBO_NODE_ELEMENT && isRawText(parent->v.element.tag);
    switch (node->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        if (raw) out += node->v.text.text;
        else escaped(out, node->v.text.text, false);
        continue;
      // Comments are dropped and cost a budget unit.
      case GUMBO_NODE_COMMENT:
        continue;
      case GUMBO_NODE_DOCUMENT:
        out += "<!DOCTYPE html>";
        break;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& element = node->v.element;
        std::string name = tagName(element);
        out += '<';
        out += name;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
          const auto* attr = static_cast<const GumboAttribute*>(element.attributes.data[i]);
          out += ' ';
          out += attr->name;
          out += "=\"";
          escaped(out, attr->value, true);
          out += '"';
        }
        out += '>';
        if (isVoid(element.tag)) continue;
        // The close is pushed before the children, so it is popped only after all of them.
        stack.push_back({nullptr, 0, "</" + name + ">"});
        break;
      }
    }
    // A node at depth 200 is still written, but its children at depth 201 are not. This matches
    // measure, which cuts only when the depth is over 200.
    if (step.depth >= HtmlLimits::kMaxDepth) continue;   // deeper content is dropped
    const GumboVector* kids = childrenOf(node);
    // Children are pushed in reverse so that they pop in document order.
    for (unsigned i = kids ? kids->length : 0; i-- > 0;)
      stack.push_back({static_cast<const GumboNode*>(kids->data[i]), step.depth + 1, {}});
  }
  return out;
}

}  // namespace

bool boundHtml(std::string& html) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
  Shape shape = measure(output->document);
  // Within both limits the tree is only measured, and the caller's string is not touched.
  bool cut = shape.depth > HtmlLimits::kMaxDepth || shape.nodes > HtmlLimits::kMaxNodes;
  if (cut) html = serialize(output->document);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return cut;
}

}  // namespace ui::web
