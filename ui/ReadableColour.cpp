/*
 * Measures how far two colours differ in luminance and, where that is too little, mixes the wanted
 * colour towards white or black until it suffices.
 */
#include "ui/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace quarix {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

} // namespace

// The order of the colours does not matter. Equal ones give 1, the least; white and black give
// 1.05 / 0.05 = 21, the most.
double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double contrast) {
    if (ContrastRatio(wanted, background) >= contrast) {
        return wanted;
    }
    // Towards white on a dark background, towards black on a light one, in small steps:
    // the first step that reads is the closest to the wanted colour.
    const bool darkBackground = Luminance(background) < 0.18;
    // At the 0.18 split both ends read about equally well: white gives 1.05 / 0.23 and black 0.23
    // / 0.05, each about 4.6.
    const QColor target = darkBackground ? QColor(Qt::white) : QColor(Qt::black);
    const QColor from = wanted.toRgb();
    constexpr int kSteps = 100;
    for (int step = 1; step <= kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(from.redF() + (target.redF() - from.redF()) * t),
            static_cast<float>(from.greenF() + (target.greenF() - from.greenF()) * t),
            static_cast<float>(from.blueF() + (target.blueF() - from.blueF()) * t));
        if (ContrastRatio(mixed, background) >= contrast) {
            return mixed;
        }
    }
    // Reached when even the end colour misses the ratio, so the result can have less contrast than
    // asked for.
    return target;
}

} // namespace quarix
