/*
 * Builds view trees from JSON interface descriptions. load reads name.json from the interface
 * directory and hands the parsed document to loadFromValue, which builds the tree depth first with
 * buildNode. Each node becomes a registered class or a built-in kind, gets its common and
 * kind-specific properties, and adds its outlet and action names to a Build. Outlets are bound and
 * actions connected on the owner only after the whole tree is built; the owner defaults to the
 * root when the root is an InterfaceOwner. Any build error discards the whole tree.
 */
#include "ui/InterfaceLoader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <typeinfo>

#include "base/Json.h"
#include "base/Log.h"
#include "gfx/Image.h"
#include "ui/ActivityIndicator.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"

namespace ui {

namespace {

// Process-wide: setDirectory changes where every later load looks.
std::string& dir() {
  static std::string d = "resources/interfaces";
  return d;
}

// Factories registered by name; a node with "class" uses only these, never the built-in kinds.
std::map<std::string, std::function<std::shared_ptr<View>()>>& classes() {
  static std::map<std::string, std::function<std::shared_ptr<View>()>> c;
  return c;
}

// Built-in kinds by name; a node with neither "class" nor a string "kind" becomes a plain view.
const std::map<std::string, std::function<std::shared_ptr<View>()>>& kinds() {
  static const std::map<std::string, std::function<std::shared_ptr<View>()>> k = {
      {"view", [] { return std::make_shared<View>(); }},
      {"label", [] { return std::make_shared<Label>(); }},
      {"imageView", [] { return std::make_shared<ImageView>(); }},
      {"button", [] { return std::make_shared<Button>(); }},
      {"textField", [] { return std::make_shared<TextField>(); }},
      {"switch", [] { return std::make_shared<Switch>(); }},
      {"pageControl", [] { return std::make_shared<PageControl>(); }},
      {"activityIndicator", [] { return std::make_shared<ActivityIndicator>(); }},
      {"scrollView", [] { return std::make_shared<ScrollView>(); }},
      {"tableView", [] { return std::make_shared<TableView>(); }},
      {"tableViewCell", [] { return std::make_shared<TableViewCell>(); }},
      {"toolbar", [] { return std::make_shared<Toolbar>(); }},
  };
  return k;
}

std::string shortTypeName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw type name is used.
  std::string full = status == 0 && name ? name : type.name();
  std::free(name);
  // Types in the ui and kit namespaces give no owner name.
  if (full.rfind("ui::", 0) == 0 || full.rfind("kit::", 0) == 0) return {};
  auto pos = full.rfind("::");
  // Only the last name part is kept: app::LoginScreen gives LoginScreen.
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

std::optional<gfx::Color> parseColor(const base::Value& v) {
  if (v.isString()) {
    const std::string& s = v.asString();
    // A colour string is "#" followed by six or eight hex digits.
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    char* end = nullptr;
    unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
    // Any character that is not a hex digit rejects the string.
    if (*end != '\0') return std::nullopt;
    if (s.size() == 7) return gfx::Color::fromHex(static_cast<uint32_t>(n));
    // With eight digits the last two are alpha: "#FF000080" gives colour 0xFF0000 with alpha 128 /
    // 255, about 0.5.
    return gfx::Color::fromHex(static_cast<uint32_t>(n >> 8), static_cast<float>(n & 0xFF) / 255.0f);
  }
  if (v.isDict()) {
    // The object form takes "white" or "hex" plus an optional "alpha", default 1; that alpha
    // replaces any alpha in the hex string.
    float alpha = static_cast<float>(v["alpha"].asDouble(1));
    if (const auto* w = v.find("white")) return gfx::Color::fromWhite(static_cast<float>(w->asDouble()), alpha);
    if (const auto* h = v.find("hex")) {
      if (auto c = parseColor(*h)) return c->withAlpha(alpha);
    }
  }
  return std::nullopt;
}

std::optional<gfx::Font> parseFont(const base::Value& v) {
  if (!v.isDict()) return std::nullopt;
  if (const auto* s = v.find("system")) {
    // A "system" font takes its value as the size, default 17, and "bold" picks the bold face.
    float size = static_cast<float>(s->asDouble(17));
    return v["bold"].asBool() ? gfx::Font::boldSystemFont(size) : gfx::Font::systemFont(size);
  }
  // A named font reads "size", also default 17; with neither key there is no font.
  if (const auto* n = v.find("name")) return gfx::Font::named(n->asString(), static_cast<float>(v["size"].asDouble(17)));
  return std::nullopt;
}

gfx::Rect parseRect(const base::Value& v) {
  // A rectangle is an array [x, y, width, height].
  auto f = [&](int i) { return static_cast<float>(v[static_cast<size_t>(i)].asDouble()); };
  return {f(0), f(1), f(2), f(3)};
}

gfx::TextAlign parseAlign(const std::string& s) {
  if (s == "center") return gfx::TextAlign::Center;
  if (s == "right") return gfx::TextAlign::Right;
  // Any other alignment text is left.
  return gfx::TextAlign::Left;
}

gfx::LineBreak parseLineBreak(const std::string& s) {
  static const std::map<std::string, gfx::LineBreak> m = {
      {"wordWrap", gfx::LineBreak::WordWrap}, {"charWrap", gfx::LineBreak::CharWrap}, {"clip", gfx::LineBreak::Clip},
      {"head", gfx::LineBreak::TruncateHead}, {"tail", gfx::LineBreak::TruncateTail}, {"middle", gfx::LineBreak::TruncateMiddle}};
  auto it = m.find(s);
  // Unknown names fall back to truncating the tail.
  return it == m.end() ? gfx::LineBreak::TruncateTail : it->second;
}

std::optional<ControlEvent> parseEvent(const std::string& s) {
  if (s == "touchUpInside") return ControlEvent::TouchUpInside;
  if (s == "valueChanged") return ControlEvent::ValueChanged;
  if (s == "touchDown") return ControlEvent::TouchDown;
  if (s == "editingChanged") return ControlEvent::EditingChanged;
  if (s == "editingDidBegin") return ControlEvent::EditingDidBegin;
  if (s == "editingDidEnd") return ControlEvent::EditingDidEnd;
  // Only these six events can be wired from a file; others are logged and skipped by applyKind.
  return std::nullopt;
}

// Collects what must wait for the whole tree: outlet names with their views, control actions by
// name, and the error that stopped the build.
struct Build {
  std::vector<std::pair<std::string, std::shared_ptr<View>>> outlets;
  struct Action {
    std::shared_ptr<Control> control;
    ControlEvent event;
    std::string name;
  };
  std::vector<Action> actions;
  std::string error;
};

// Keys any view may carry; a missing key leaves the view's own value.
void applyCommon(View& v, const base::Value& n) {
  if (const auto* x = n.find("frame")) v.setFrame(parseRect(*x));
  if (const auto* x = n.find("tag")) v.setTag(static_cast<int>(x->asInt()));
  if (const auto* x = n.find("hidden")) v.setHidden(x->asBool());
  if (const auto* x = n.find("alpha")) v.setAlpha(static_cast<float>(x->asDouble(1)));
  // An unreadable colour passes an empty colour.
  if (const auto* x = n.find("backgroundColor")) v.setBackgroundColor(parseColor(*x));
  if (const auto* x = n.find("userInteractionEnabled")) v.setUserInteractionEnabled(x->asBool());
  if (const auto* x = n.find("clipsToBounds")) v.setClipsToBounds(x->asBool());
  if (const auto* x = n.find("autoresizingMask")) v.setAutoresizingMask(static_cast<unsigned>(x->asInt()));
  if (const auto* x = n.find("cornerRadius")) v.layer().setCornerRadius(static_cast<float>(x->asDouble()));
}

// Label and TextField read the same text keys; a view of neither type ignores them.
void applyText(View& v, const base::Value& n) {
  if (auto* l = dynamic_cast<Label*>(&v)) {
    if (const auto* x = n.find("text")) l->setText(x->asString());
    if (auto f = parseFont(n["font"])) l->setFont(*f);
    if (auto c = parseColor(n["textColor"])) l->setTextColor(*c);
    if (const auto* x = n.find("alignment")) l->setTextAlignment(parseAlign(x->asString()));
    if (const auto* x = n.find("numberOfLines")) l->setNumberOfLines(static_cast<int>(x->asInt()));
    if (const auto* x = n.find("lineBreak")) l->setLineBreakMode(parseLineBreak(x->asString()));
  }
  if (auto* f = dynamic_cast<TextField*>(&v)) {
    if (const auto* x = n.find("text")) f->setText(x->asString());
    if (const auto* x = n.find("placeholder")) f->setPlaceholder(x->asString());
    if (auto font = parseFont(n["font"])) f->setFont(*font);
    if (auto c = parseColor(n["textColor"])) f->setTextColor(*c);
    if (const auto* x = n.find("alignment")) f->setTextAlignment(parseAlign(x->asString()));
    if (const auto* x = n.find("secure")) f->setSecureTextEntry(x->asBool());
    // Enum values are clamped to their range: a borderStyle of 7 becomes 3.
    if (const auto* x = n.find("borderStyle")) f->setBorderStyle(static_cast<TextBorderStyle>(std::clamp<int64_t>(x->asInt(), 0, 3)));
    if (const auto* x = n.find("returnKey")) f->setReturnKeyType(static_cast<ReturnKeyType>(std::clamp<int64_t>(x->asInt(), 0, 9)));
    if (const auto* x = n.find("keyboardType")) f->setKeyboardType(static_cast<KeyboardType>(x->asInt()));
    if (const auto* x = n.find("verticalAlignment")) {
      const std::string& s = x->asString();
      f->setContentVerticalAlignment(s == "top" ? ContentVerticalAlignment::Top
                                     : s == "bottom" ? ContentVerticalAlignment::Bottom
                                                     : ContentVerticalAlignment::Center);
    }
  }
}

// Each section is a dynamic_cast, so a view gets every section its type matches; a Switch also
// reads the Control keys.
void applyKind(View& v, const base::Value& n, Build& build) {
  applyText(v, n);
  if (auto* iv = dynamic_cast<ImageView*>(&v)) {
    if (const auto* x = n.find("image")) iv->setImage(gfx::Image::named(x->asString()));
    if (const auto* x = n.find("contentMode")) {
      const std::string& s = x->asString();
      // Unknown content mode names fall back to stretching.
      iv->setContentMode(s == "aspectFit" ? ContentMode::ScaleAspectFit
                         : s == "aspectFill" ? ContentMode::ScaleAspectFill
                         : s == "center" ? ContentMode::Center
                                         : ContentMode::ScaleToFill);
    }
  }
  if (auto* b = dynamic_cast<Button*>(&v)) {
    if (const auto* x = n.find("title")) b->setTitle(x->asString());
    if (auto c = parseColor(n["titleColor"])) b->setTitleColor(*c);
    if (auto f = parseFont(n["font"])) b->titleLabel().setFont(*f);
    if (const auto* x = n.find("backgroundImage")) b->setBackgroundImage(gfx::Image::named(x->asString()));
    if (const auto* x = n.find("image")) b->setImage(gfx::Image::named(x->asString()));
    if (const auto* x = n.find("titleEdgeInsets"))
      b->setTitleEdgeInsets({static_cast<float>((*x)[0].asDouble()), static_cast<float>((*x)[1].asDouble()),
                             static_cast<float>((*x)[2].asDouble()), static_cast<float>((*x)[3].asDouble())});
  }
  if (auto* c = dynamic_cast<Control*>(&v)) {
    if (const auto* x = n.find("enabled")) c->setEnabled(x->asBool(true));
    // "actions" maps event names to action names; each control is held in the Build until the
    // owner is known.
    for (const auto& [event, name] : n["actions"].asDict()) {
      auto ev = parseEvent(event);
      if (!ev) {
        base::log("interface: unknown control event {}", event);
        continue;
      }
      build.actions.push_back({std::static_pointer_cast<Control>(c->shared_from_this()), *ev, name.asString()});
    }
  }
  if (auto* s = dynamic_cast<Switch*>(&v)) {
    if (const auto* x = n.find("on")) s->setOn(x->asBool());
  }
  if (auto* p = dynamic_cast<PageControl*>(&v)) {
    if (const auto* x = n.find("numberOfPages")) p->setNumberOfPages(static_cast<int>(x->asInt()));
    if (const auto* x = n.find("currentPage")) p->setCurrentPage(static_cast<int>(x->asInt()));
  }
  if (auto* s = dynamic_cast<ScrollView*>(&v)) {
    if (const auto* x = n.find("contentSize"))
      s->setContentSize({static_cast<float>((*x)[0].asDouble()), static_cast<float>((*x)[1].asDouble())});
    if (const auto* x = n.find("pagingEnabled")) s->setPagingEnabled(x->asBool());
    if (const auto* x = n.find("bounces")) s->setBounces(x->asBool(true));
    if (const auto* x = n.find("showsVerticalScrollIndicator")) s->setShowsVerticalScrollIndicator(x->asBool(true));
    if (const auto* x = n.find("showsHorizontalScrollIndicator")) s->setShowsHorizontalScrollIndicator(x->asBool(true));
  }
  if (auto* t = dynamic_cast<TableView*>(&v)) {
    // Any non-zero separatorStyle selects style 1.
    if (const auto* x = n.find("separatorStyle")) t->setSeparatorStyle(static_cast<TableViewCellSeparatorStyle>(x->asInt() ? 1 : 0));
    if (const auto* x = n.find("rowHeight")) t->setRowHeight(static_cast<float>(x->asDouble(44)));
  }
  if (auto* c = dynamic_cast<TableViewCell*>(&v)) {
    if (const auto* x = n.find("reuseIdentifier")) c->setReuseIdentifier(x->asString());
    if (const auto* x = n.find("selectionStyle"))
      c->setSelectionStyle(static_cast<TableViewCellSelectionStyle>(std::clamp<int64_t>(x->asInt(), 0, 2)));
  }
}

std::shared_ptr<View> buildNode(const base::Value& n, Build& build, int depth) {
  if (!n.isDict()) {
    build.error = "a view node is not an object";
    return nullptr;
  }
  // Nesting is limited to 64 levels below the root.
  if (depth > 64) {
    build.error = "view tree too deep";
    return nullptr;
  }
  std::shared_ptr<View> v;
  if (const auto* cls = n.find("class")) {
    auto it = classes().find(cls->asString());
    if (it == classes().end()) {
      build.error = "unknown class " + cls->asString();
      return nullptr;
    }
    // A factory may give null, which is checked below.
    v = it->second();
  } else {
    std::string kind = n["kind"].isString() ? n["kind"].asString() : "view";
    auto it = kinds().find(kind);
    if (it == kinds().end()) {
      build.error = "unknown kind " + kind;
      return nullptr;
    }
    v = it->second();
  }
  if (!v) {
    build.error = "a class factory gave no view";
    return nullptr;
  }
  applyCommon(*v, n);
  applyKind(*v, n, build);
  // An empty outlet name is ignored; a repeated name is offered to the owner once per node, in
  // tree order.
  if (const auto* outlet = n.find("outlet"); outlet && !outlet->asString().empty()) {
    v->setOutletName(outlet->asString());
    build.outlets.emplace_back(outlet->asString(), v);
  }
  for (const auto& child : n["subviews"].asArray()) {
    auto c = buildNode(child, build, depth + 1);
    // A failing child ends the whole build, and the error it stored is kept.
    if (!c) return nullptr;
    v->addSubview(c);
  }
  // Called after the subviews are attached, so the cell sees all of them.
  if (auto* cell = dynamic_cast<TableViewCell*>(v.get())) cell->adoptInterfaceSubviews();
  return v;
}

}  // namespace

void InterfaceLoader::setDirectory(std::string d) { dir() = std::move(d); }
const std::string& InterfaceLoader::directory() { return dir(); }

void InterfaceLoader::registerClass(const std::string& name, std::function<std::shared_ptr<View>()> factory) {
  // Registering a name again replaces its factory.
  classes()[name] = std::move(factory);
}

std::shared_ptr<View> InterfaceLoader::load(const std::string& name, InterfaceOwner* owner, std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<View> {
    base::log("interface {}: {}", name, message);
    if (error) *error = std::move(message);
    return nullptr;
  };
  // Empty names and names with a slash or ".." are refused, so the path stays inside the interface
  // directory.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return fail("bad interface name");
  std::ifstream in(dir() + "/" + name + ".json", std::ios::binary);
  if (!in) return fail("cannot read " + dir() + "/" + name + ".json");
  std::ostringstream text;
  text << in.rdbuf();
  base::JsonResult parsed = base::parseJson(text.str());
  if (!parsed.ok()) return fail("bad JSON: " + parsed.error);
  std::string buildError;
  auto v = loadFromValue(parsed.value, owner, &buildError);
  // Build errors are logged and returned the same way as read and parse errors.
  if (!v) return fail(buildError);
  return v;
}

std::shared_ptr<View> InterfaceLoader::loadFromValue(const base::Value& doc, InterfaceOwner* owner, std::string* error) {
  // A document either wraps its tree in "root" or is the tree itself.
  const base::Value& rootNode = doc.find("root") ? doc["root"] : doc;
  Build build;
  auto root = buildNode(rootNode, build, 0);
  if (!root) {
    if (error) *error = build.error;
    return nullptr;
  }
  // Without an explicit owner the root owns the interface if it implements InterfaceOwner;
  // otherwise outlets and actions stay unbound.
  InterfaceOwner* target = owner ? owner : dynamic_cast<InterfaceOwner*>(root.get());
  if (target) {
    std::string ownerName = target->interfaceOwnerName();
    // typeid on the dereferenced pointer gives the dynamic type, so a subclass reports its own
    // name.
    if (ownerName.empty()) ownerName = shortTypeName(typeid(*target));
    if (!ownerName.empty()) root->setOwner(ownerName);
    for (auto& [name, view] : build.outlets)
      if (!target->bindOutlet(name, view)) base::log("interface: owner {} has no outlet {} of that kind", ownerName, name);
    for (auto& a : build.actions) {
      auto fn = target->actionFor(a.name);
      if (!fn) {
        base::log("interface: owner {} has no action {}", ownerName, a.name);
        continue;
      }
      // The owner's function becomes an ordinary target for that event.
      a.control->addTarget(std::move(fn), a.event);
    }
  }
  // Called last, after outlets and actions are bound.
  if (auto* cell = dynamic_cast<TableViewCell*>(root.get())) cell->awakeFromInterface();
  return root;
}

}  // namespace ui
