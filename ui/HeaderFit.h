#pragma once

class QHeaderView;

namespace quarix {

// Makes a header section as wide as its whole caption with the sort arrow beside it, in
// the header's own font and style, or `minimum` when that is wider.
void FitSectionToCaption(QHeaderView& header, int section, int minimum);

} // namespace quarix
