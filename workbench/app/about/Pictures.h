#pragma once
// The workbench's pictures, drawn in code: nothing is loaded from outside the program, so
// every picture is ours and the program needs no image files beside it.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace pictures {

QPixmap Splash(QSize size);
// The small tile repeated over the document area.
QPixmap BackgroundTile();
// The card drawing of the about box.
QPixmap AboutLogo(QSize size);
// The large picture of the first picture window: a bunch of flowers in a vase.
QPixmap Bouquet(QSize size);
// The pictures of the second picture window, by index 0..LandscapeCount()-1.
int LandscapeCount();
QPixmap Landscape(int index, QSize size);

// Toolbar and menu pictures, by the name of the command they stand for.
// clang-format off
enum class Glyph {
    New, Open, Save, SaveAs, Cut, Copy, Paste, Cascade, TileVertical, TileHorizontal,
    Axis, Coordinate, Io, Base, Option, Table, Pid, Run, About, Exit,
};
// clang-format on
QIcon Icon(Glyph glyph);

}  // namespace pictures
