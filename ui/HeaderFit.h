#pragma once

class QHeaderView;

namespace quarix {

// The width a header section needs to show its whole caption with the sort arrow beside
// it, in the header's own font and style.
int CaptionWidthWithSortArrow(const QHeaderView& header, int section);

// Gives a fixed section that width, or `minimum` when that is wider.
void FitSectionToCaption(QHeaderView& header, int section, int minimum);

} // namespace quarix
