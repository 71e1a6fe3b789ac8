/*
 * Supplies litehtml's default style sheet as one raw string literal, whose storage lasts for the
 * whole program. It hides non-rendered elements, including head content and every media element,
 * so they take no space. It sets block and list display, heading sizes and margins, the classic
 * list markers by nesting depth, and table display roles. It adds borders for tables with a border
 * attribute and simple boxes for form controls.
 */
#include "ui/web/MasterStylesheet.h"

namespace ui::web {

// Each call returns the same literal. The caller neither owns nor frees it.
const char* masterStylesheet() {
  // The CSS delimiter lets the sheet hold quotes and backslashes unescaped. Order matters where
  // selectors tie: caption is listed as block first, but its later table-caption rule wins. Nested
  // lists get zero vertical margin because "ul ul" is more specific than "ul". An element in two
  // rules, such as var, takes both the monospace and the italic declarations.
  return R"CSS(
html { display: block; position: relative; color: #000000; background-color: #ffffff; }
head, script, style, title, meta, link, base, template, noscript, datalist, param, [hidden] { display: none; }
body { display: block; margin: 8px; }

address, article, aside, div, footer, header, hgroup, main, nav, section, figure, figcaption,
details, summary, dialog, form, fieldset, legend, center, dl, dd, dt, hr, menu, dir, ol, ul, li,
p, pre, blockquote, h1, h2, h3, h4, h5, h6, listing, xmp, plaintext, caption { display: block; }

p, dl, figure, blockquote { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
center { text-align: center; }
address { font-style: italic; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { font-size: 1em; margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }

ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ol ol ul, ol ul ul, ul ol ul { list-style-type: square; }
ul ul, ul ol, ol ul, ol ol { margin-top: 0; margin-bottom: 0; }

pre, listing, xmp, plaintext { font-family: monospace; white-space: pre; margin-top: 1em; margin-bottom: 1em; }
code, kbd, samp, tt, var { font-family: monospace; }
hr { border-style: inset; border-width: 1px; border-color: #808080; margin-top: 0.5em; margin-bottom: 0.5em; height: 0; }

b, strong, th { font-weight: bold; }
i, cite, em, var, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
nobr { white-space: nowrap; }
br { display: block; }

a:link, a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }

img { display: inline-block; }
video, audio, iframe, object, embed, canvas, svg { display: none; }

table { display: table; border-collapse: separate; border-spacing: 2px; text-indent: 0; }
caption { display: table-caption; text-align: center; }
colgroup { display: table-column-group; }
col { display: table-column; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
table[border] td, table[border] th { border: 1px inset #808080; }
table[border] { border: 1px outset #808080; }

input, button, select, textarea { display: inline-block; border: 1px solid #a0a0a0; padding: 1px 4px; }
)CSS";
}

}  // namespace ui::web
