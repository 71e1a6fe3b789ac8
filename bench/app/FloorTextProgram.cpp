// The floor of any program here that draws text: a bare Cairo + Pango process that lays out
// one line in the app's fonts on a phone-sized surface (and writes it as PNG when given a
// path, to look at). The app's cold start is measured against this whole-process time.
//   bench_app_floor [OUTPUT.png]
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [OUTPUT.png]\n", argv[0]);
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 2, 2);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);

  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans,WenQuanYi Micro Hei 17");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "今日要闻 Taluno news", -1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 15, 30);
  pango_cairo_show_layout(cr, layout);

  cairo_surface_flush(surface);
  const bool ok = argc < 2 || cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ok ? 0 : 1;
}
