#include "ui/HeaderFit.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace quarix {

namespace {

// The width a header section needs to show its whole caption with the sort arrow beside
// it, in the header's own font and style.
int CaptionWidthWithSortArrow(const QHeaderView& header, int section) {
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = section;
    option.orientation = header.orientation();
    if (const QAbstractItemModel* model = header.model()) {
        option.text = model->headerData(section, header.orientation()).toString();
    }
    option.sortIndicator = QStyleOptionHeader::SortDown;
    return header.style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
        .width();
}

} // namespace

void FitSectionToCaption(QHeaderView& header, int section, int minimum) {
    header.resizeSection(section, std::max(minimum, CaptionWidthWithSortArrow(header, section)));
}

} // namespace quarix
