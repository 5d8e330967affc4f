#include "view/timing_doc_source.h"

#include <algorithm>

namespace view {

void FillDiagramLook(const DiagramSettings& s, DiagramLook& look) {
    look.undefStateHatch = s.undefinedHatch;
    look.uncertaintyHatch = s.uncertaintyHatch;
    look.invalidColour = s.invalidColour;
    look.uncertaintyColour = s.uncertaintyColour;
    look.subscriptFirstChars = s.subscriptFirstChar;
    look.subscriptPercent = s.subscriptPercent > 0 ? s.subscriptPercent : 80;
    look.subscriptOffset = s.subscriptOffset;
    for (int i = 0; i < 3; ++i) {
        look.headerText[i] = s.headerFooterText[i];
        look.footerText[i] = s.headerFooterText[i + 3];
        look.headerFont[i] = s.headerFooterFont[i];
        look.footerFont[i] = s.headerFooterFont[i + 3];
        look.headerColour[i] = s.headerFooterColour[i];
        look.footerColour[i] = s.headerFooterColour[i + 3];
    }
    look.leftMarginMm = s.marginLeft;
    look.rightMarginMm = s.marginRight;
    look.snapClockName = s.markedWaveform;
    look.properties.title = s.properties[kPropTitle];
    look.properties.subject = s.properties[kPropSubject];
    look.properties.author = s.properties[kPropAuthor];
    look.properties.company = s.properties[kPropCompany];
    look.properties.version = s.properties[kPropVersion];
    look.properties.revision = s.properties[kPropRevision];
    look.properties.docnum = s.properties[kPropDocNumber];
    look.properties.day = s.day;
    look.properties.month = s.month;
    look.properties.year = s.year;
}

const DiagramLook& TimingDocSource::Look() const {
    FillDiagramLook(m_doc.m_diagramSettings, m_look);
    return m_look;
}

void TimingDocSource::DiagramExtent(double& depth, double& end, int showHidden) const {
    std::int32_t height = 0;
    double docEnd = 0.0;
    m_doc.GetDiagramExtent(&height, &docEnd);
    DiagramSource::DiagramExtent(depth, end, showHidden);
    depth = std::max(depth, static_cast<double>(height));
    end = std::max(end, docEnd);
}

}  // namespace view
