#include "view/picture_copy.h"

#include <algorithm>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/relationship_layout.h"
#include "platform/number_format.h"

namespace view {
namespace {

double EndInUnits(const DiagramContent& doc) {
    return doc.m_diagramSettings.endOfDiagram / doc.ShownUnitFactor();
}

// A value set for as long as the scope lives, then given back.
template <class T>
class ScopedValue {
public:
    ScopedValue(T& value, const T& now) : m_value(value), m_kept(value) { m_value = now; }
    ~ScopedValue() { m_value = m_kept; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_value;
    T m_kept;
};

// The diagram as its picture options show it, while this lives: the rows they leave out hidden,
// the picture's output in force, and the names left out of a picture too narrow for them.
class PictureInForce {
public:
    PictureInForce(DiagramContent& content, ScreenPpi ppi)
        : m_rows(content.m_waveforms, content.m_clipboardOptions.fromWaveform, content.m_clipboardOptions.toWaveform,
                 content.m_clipboardOptions.whatCustomRuler != 0, content.m_clipboardOptions.whatSeparator != 0),
          m_output(PictureOutput()),
          geometry(ComputePictureGeometry(content.m_clipboardOptions, content.m_diagramSettings.nameColumnWidth,
                                          EndInUnits(content), ppi,
                                          content.ShownUnitFactor() / content.ValueUnitFactor())),
          // A picture narrower than the name column would show the names alone: it leaves them
          // out and shows the range instead.
          m_names(content.m_clipboardOptions.whatName, geometry.names ? content.m_clipboardOptions.whatName : 0) {}
    // Whether the rows it shows are not the diagram's own.
    bool RowsChanged() const { return m_rows.Changed(); }

private:
    HiddenRowsScope m_rows;
    ScopedAppOutput m_output;

public:
    const PictureGeometry geometry;

private:
    ScopedValue<std::int32_t> m_names;
};

// A size field as the dialog's reader takes it: the leading number of its first 19 characters.
std::int32_t SizeNumber(const std::string& text) { return LeadingInt(text.substr(0, 19).c_str()); }

void FillFields(CopyToClipboardFields& f, DiagramContent& doc, PictureJob job, ScreenPpi ppi) {
    ClipboardOptions& o = doc.m_clipboardOptions;
    f.m_caption = job == PictureJob::kClipboard ? kCopyPictureCaption : kExportPictureCaption;
    f.m_monochrome = o.monochrome;
    f.m_copyAnnotations = o.whatAnnotation;
    f.m_copyCustomRuler = o.whatCustomRuler;
    f.m_copyDelays = o.whatDelay;
    f.m_copyEndMarker = o.whatEnd;
    f.m_copyNames = o.whatName;
    f.m_copyReference = o.whatRef;
    f.m_copyRuler = o.whatRuler;
    f.m_copySeparator = o.whatSeparator;
    f.m_firstWaveform = o.fromWaveform;
    f.m_lastWaveform = o.toWaveform;
    f.m_timeFrom = FormatInt(o.timeFrom);
    // An end of 0 stands for the diagram's end: the dialog shows it, and it is kept so.
    if (o.timeTo == 0) o.timeTo = RoundToInt(EndInUnits(doc));
    f.m_timeTo = FormatInt(o.timeTo);
    std::int32_t shown[2];
    PictureSizeInUnit(o, shown, o.sizeUnit, ppi);
    f.m_width = FormatInt(shown[0]);
    f.m_height = FormatInt(shown[1]);
    f.m_unit = o.sizeUnit;
    f.m_shownUnit = o.sizeUnit;
}

// The options the fields stand for.
void FieldsToOptions(const CopyToClipboardFields& f, ClipboardOptions& o, ScreenPpi ppi) {
    o.monochrome = f.m_monochrome;
    o.whatAnnotation = f.m_copyAnnotations;
    o.whatCustomRuler = f.m_copyCustomRuler;
    o.whatDelay = f.m_copyDelays;
    o.whatEnd = f.m_copyEndMarker;
    o.whatName = f.m_copyNames;
    o.whatRef = f.m_copyReference;
    o.whatRuler = f.m_copyRuler;
    o.whatSeparator = f.m_copySeparator;
    o.fromWaveform = f.m_firstWaveform;
    o.toWaveform = f.m_lastWaveform;
    o.timeFrom = LeadingInt(f.m_timeFrom.c_str());
    o.timeTo = LeadingInt(f.m_timeTo.c_str());
    o.sizeUnit = f.m_unit;
    // The numbers in the size fields are in the unit the dialog last showed.
    const std::int32_t typed[2] = {SizeNumber(f.m_width), SizeNumber(f.m_height)};
    std::int32_t mm[2];
    ConvertSizeToMm(typed, mm, f.m_shownUnit, ppi);
    o.sizeX = mm[0];
    o.sizeY = mm[1];
    // The numbers typed stay, so that 1600 pixels are 1600 and not the 1599 of 423 mm.
    const bool typedInUnit = f.m_shownUnit == f.m_unit;
    o.typedSize[0] = typedInUnit ? typed[0] : 0;
    o.typedSize[1] = typedInUnit ? typed[1] : 0;
}

void StoreFields(const CopyToClipboardFields& f, DiagramContent& doc, ScreenPpi ppi) {
    ClipboardOptions& o = doc.m_clipboardOptions;
    FieldsToOptions(f, o, ppi);
    SettingsRecord& s = App().Settings();
    s.ClipboardSizeUnit = o.sizeUnit;
    s.ClipboardSizeX = o.sizeX;
    s.ClipboardSizeY = o.sizeY;
}

// How far down the picture the values typed ask for reaches with what it shows (measured with
// the options typed: other switches show other objects, a wider picture larger texts), and the
// picture's geometry.
std::int32_t NeededHeight(CTimingDoc& doc, ScreenPpi ppi, const PictureContentMeasure& content,
                          const CopyToClipboardFields& typed, PictureGeometry& at) {
    DiagramContent& diagram = ContentOf(doc);
    ClipboardOptions tried = diagram.m_clipboardOptions;
    FieldsToOptions(typed, tried, ppi);
    std::int32_t height;
    bool rowsChanged = false;
    {
        ScopedValue<ClipboardOptions> options(diagram.m_clipboardOptions, tried);
        PictureInForce picture(diagram, ppi);
        at = picture.geometry;
        height = content(at);
        rowsChanged = picture.RowsChanged();
    }
    // The layout is the diagram's own again (a layout of every arrow: only when the picture's
    // rows were not the diagram's).
    if (rowsChanged) LayoutOf(doc).RecalcLayout(1);
    return height;
}

// The dialog offers a height that holds what the picture shows, for the size it opens with and
// again after every change of the width, and refuses one typed too low for it. Offer and check
// measure alike, so that what is offered is taken.
void FitHeightToContent(CTimingDoc& doc, ScreenPpi ppi, const PictureContentMeasure& content,
                        CopyToClipboardFields& f) {
    const ClipboardOptions kept = ContentOf(doc).m_clipboardOptions;
    f.m_heightOffer = [&doc, ppi, &content, kept](const CopyToClipboardFields& typed) {
        PictureGeometry at;
        const std::int32_t need = NeededHeight(doc, ppi, content, typed, at);
        // The diagram's own height, raised to what the picture needs.
        std::int32_t own[2];
        PictureSizeInUnit(kept, own, typed.m_shownUnit, ppi);
        return FormatInt(std::max(own[1], PictureHeightInUnit(need, typed.m_shownUnit, ppi)));
    };
    f.m_height = f.m_heightOffer(f);
    f.m_refusal = [&doc, ppi, &content](const CopyToClipboardFields& typed) {
        PictureGeometry at;
        const std::int32_t need = NeededHeight(doc, ppi, content, typed, at);
        return PictureTooLowText(need, at, typed.m_unit, ppi);
    };
}

PictureDialogShow& InstalledDialog() {
    static PictureDialogShow show;
    return show;
}

}  // namespace

void SetPictureDialog(PictureDialogShow show) { InstalledDialog() = std::move(show); }

bool ShowPictureDialog(const DiagramContent& doc, ScreenPpi ppi, CopyToClipboardFields& fields) {
    return InstalledDialog() && InstalledDialog()(doc, ppi, fields);
}

bool CopyOrExportPicture(CTimingDoc& doc, PictureJob job, ScreenPpi ppi, const PictureDialogRun& run,
                         const PictureProducer& produce, const PictureContentMeasure& measure) {
    DiagramContent& content = ContentOf(doc);
    CopyToClipboardFields fields;
    FillFields(fields, content, job, ppi);
    if (measure) FitHeightToContent(doc, ppi, measure, fields);
    const bool ok = run && run(fields);
    ViewsOf(doc).InvalidateAllViews();
    if (!ok) return false;
    StoreFields(fields, content, ppi);

    bool made = false;
    {
        // Made at once, while the options are in force; hidden objects stay out of it.
        PictureInForce picture(content, ppi);
        made = produce && produce(picture.geometry);
    }
    LayoutOf(doc).RecalcLayout(1);
    ViewsOf(doc).InvalidateAllViews();
    return made;
}

ListHeader* PictureObjectNames(const DiagramContent& doc) {
    ListHeader* names = ListCreate();
    if (!names) return nullptr;
    auto add = [&](const std::string& name) {
        char* copy = CopyHeapText(name.c_str());
        if (!ListAppend(names, copy)) FreeHeapText(copy);
    };
    for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
        const int kind = KindOf(n->item);
        const std::int32_t hidden = kind == kKindCustomRuler ? static_cast<CustomRuler*>(n->item)->hidden
                                    : kind == kKindSeparator ? static_cast<WaveformSeparator*>(n->item)->hidden
                                                             : static_cast<Waveform*>(n->item)->hidden;
        if (!hidden) add(GetObjectNamePtr(static_cast<const void*>(n->item)));
    }
    const ClipboardOptions& o = doc.m_clipboardOptions;
    if (o.whatAnnotation)
        for (const Annotation* a : SItems<const Annotation>(doc.m_annotations))
            if (!a->hidden) add("@&-Annot" + std::to_string(a->id));
    if (o.whatDelay)
        for (const Drawing* d : SItems<const Drawing>(doc.m_drawings))
            if (!d->hidden) add(d->name);
    return names;
}

std::string ProposedPictureFileName(const std::string& title) {
    std::string name;
    for (char c : title)
        if (c != '*') name += c;
    TruncateAtSuffix(name, nullptr);
    return name + ".bmp";
}

}  // namespace view
