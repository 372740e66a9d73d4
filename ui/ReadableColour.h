#pragma once

#include <QColor>

namespace quarix {

// The contrast ratio of two colours as the web's accessibility guidelines define it:
// from 1 (the same) to 21 (black on white). Text wants at least 4.5.
double ContrastRatio(const QColor& first, const QColor& second);

// The wanted colour, made lighter on a dark background or darker on a light one, just
// enough to reach the contrast; its hue stays.
QColor ReadableOn(const QColor& wanted, const QColor& background, double contrast = 4.5);

} // namespace quarix
