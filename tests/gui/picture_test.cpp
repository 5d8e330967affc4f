// Pictures of the example diagrams on a real display: copied to the clipboard and read by another
// X client (xclip), and exported as BMP and PNG files read back by ImageMagick. With VELMORA_SHOTS
// set to a folder the pictures are kept there to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <wx/odcombo.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "dialogs/copy_to_clipboard_dlg.h"
#include "dialogs/wx/dialog_window.h"
#include "document/app_services.h"
#include "document/clipboard_transfer.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "view/picture_copy.h"
#include "view/wx/picture_commands.h"
#include "view/wx/picture_output.h"
#include "view/wx/timing_view_window.h"
#include "tests/gui/dialog_shots.h"
#include "tests/gui/wx_test_app.h"
#include "tests/test_clock.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a program with its output in a file while this process keeps answering the display (the
// clipboard's owner must serve the other client). The exit status, -1 on a time-out.
int RunServing(const std::vector<std::string>& args, const fs::path& out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* f = std::freopen(out.c_str(), "wb", stdout);
        (void)f;
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    test_clock::Deadline until(10);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (until.Passed()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Identify(const fs::path& p) {
    const fs::path out = p.string() + ".id";
    if (RunServing({"/usr/bin/identify", "-format", "%m %w %h", p.string()}, out) != 0) return "";
    const std::vector<std::uint8_t> b = ReadAll(out);
    return std::string(b.begin(), b.end());
}

// Pixels whose channels differ: anything but black, white and grey.
int ColouredPixels(const wxImage& img) {
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) {
            const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 40) ++n;
        }
    return n;
}

// The dialog's size, range and colour answered.
void Answer(CopyToClipboardFields& f, int unit, const char* width, const char* height, const char* from,
            const char* to, bool monochrome) {
    f.m_unit = f.m_shownUnit = unit;
    f.m_width = width;
    f.m_height = height;
    f.m_timeFrom = from;
    f.m_timeTo = to;
    if (monochrome) f.m_monochrome = 1;
}

class PictureOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureWx());
        char name[] = "/tmp/velmora-picture-gui-XXXXXX";
        dir = ::mkdtemp(name);
        if (const char* data = std::getenv("XDG_DATA_HOME")) keptDataHome = data;
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
        keptSettings = App().Settings();
        App().Settings() = SettingsRecord();
        shots = std::getenv("VELMORA_SHOTS") ? std::getenv("VELMORA_SHOTS") : "";
        // The dialog answers OK with what the test puts in.
        view::SetPictureDialog([this](const DiagramContent&, ScreenPpi, CopyToClipboardFields& f) {
            ++dialogs;
            edit(f);
            return true;
        });
    }
    void TearDown() override {
        view::SetPictureDialog({});
        App().Settings() = keptSettings;
        if (keptDataHome) ::setenv("XDG_DATA_HOME", keptDataHome->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
    void Open(const char* file) { OpenPath(std::string(VELMORA_TEST_DATA) + "/../../resources/examples/" + file); }
    void OpenPath(const std::string& path) {
        doc = std::make_unique<CTimingDoc>();
        doc->ApplyDefaultSettings();
        ASSERT_TRUE(doc->Files().LoadDesign(path)) << path;
        frame = new wxFrame(nullptr, wxID_ANY, "picture", wxDefaultPosition, wxSize(1000, 700));
        win = new view::TimingViewWindow(frame, *doc);
        frame->Show();
        ASSERT_TRUE(WaitUntilShown(*win));
    }
    void Close() {
        frame->Destroy();
        ProcessDisplayEvents();
        doc.reset();
    }
    // The size the picture gets at the display's resolution.
    wxSize Expected() const {
        const std::int32_t mm[2] = {doc->m_clipboardOptions.sizeX, doc->m_clipboardOptions.sizeY};
        std::int32_t px[2];
        ConvertSizeFromMm(mm, px, kSizePixels, view::ScreenPixelsPerInch());
        return {px[0], px[1]};
    }
    // The dialog answers with a size in pixels and a range. A height too low for what the picture
    // shows is raised to the one the dialog asks for, as the user would (unless told to keep it);
    // the size answered is kept in answered.
    void AskPixels(wxSize size, const std::string& from, const std::string& to, bool keepLow = false) {
        edit = [=, this](CopyToClipboardFields& f) {
            Answer(f, kSizePixels, std::to_string(size.x).c_str(), std::to_string(size.y).c_str(), from.c_str(), to.c_str(),
                   false);
            const std::string why = keepLow || !f.m_refusal ? std::string() : f.m_refusal(f);
            if (const std::size_t at = why.find("at least "); at != std::string::npos)
                f.m_height = std::to_string(std::atoi(why.c_str() + at + 9));
            answered = {std::atoi(f.m_width.c_str()), std::atoi(f.m_height.c_str())};
        };
    }
    void Keep(const fs::path& file) const {
        if (!shots.empty()) fs::copy_file(file, fs::path(shots) / file.filename(), fs::copy_options::overwrite_existing);
    }

    fs::path dir;
    wxSize answered;
    std::optional<std::string> keptDataHome;
    SettingsRecord keptSettings;  // the application's, given back after the test
    std::string shots;
    std::unique_ptr<CTimingDoc> doc;
    wxFrame* frame = nullptr;
    view::TimingViewWindow* win = nullptr;
    int dialogs = 0;
    std::function<void(CopyToClipboardFields&)> edit = [](CopyToClipboardFields&) {};
};

TEST_F(PictureOnDisplay, ExamplesCopiedAndPastedIntoAnotherClient) {
    if (!fs::exists("/usr/bin/xclip")) GTEST_SKIP() << "xclip is not installed";
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        Open(file);
        const std::string stem = fs::path(file).stem().string();
        ASSERT_TRUE(view::CopyPictureToClipboard(*win)) << file;
        const fs::path targets = dir / "targets.txt";
        ASSERT_EQ(RunServing({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, targets), 0);
        const std::vector<std::uint8_t> t = ReadAll(targets);
        const std::string offered(t.begin(), t.end());
        for (const char* type : {"image/png", "image/bmp", view::kDiagramClipboardFormat})
            EXPECT_NE(offered.find(type), std::string::npos) << type << " in " << offered;

        const fs::path png = dir / ("clipboard_" + stem + ".png");
        ASSERT_EQ(RunServing({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, png), 0);
        const wxSize size = Expected();
        const std::string id = Identify(png);
        if (!id.empty()) {
            EXPECT_EQ(id, "PNG " + std::to_string(size.x) + " " + std::to_string(size.y));
        }
        wxImage pasted(wxString(png.string()), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(pasted.IsOk());
        EXPECT_GT(ColouredPixels(pasted), 0);  // the example's colours are there
        Keep(png);

        // The diagram's own data: a design file that a paste takes the rows back from.
        const fs::path data = dir / "diagram.vld";
        ASSERT_EQ(RunServing({"xclip", "-selection", "clipboard", "-t", view::kDiagramClipboardFormat, "-o"}, data), 0);
        std::vector<std::uint8_t> temp;
        ASSERT_TRUE(ReadFileBytes(doc->Clipboard().TempDesignPath(), temp));
        EXPECT_EQ(ReadAll(data), temp);
        EXPECT_EQ(view::DiagramBytesFromClipboard(), temp);
        const int rows = ListCount(doc->m_waveforms);
        CTimingDoc other;
        other.ApplyDefaultSettings();
        other.Clipboard().Paste(0, 0);
        EXPECT_EQ(ListCount(other.m_waveforms), rows) << file;
        Close();
    }
}

TEST_F(PictureOnDisplay, ExamplesExportedAsBmpAndPng) {
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        Open(file);
        const std::string stem = fs::path(file).stem().string();
        for (const char* ext : {".bmp", ".png"}) {
            const fs::path out = dir / ("export_" + stem + ext);
            ASSERT_TRUE(view::ExportPicture(*win, out.string())) << out;
            const wxSize size = Expected();
            const std::string id = Identify(out);
            if (!id.empty()) {
                EXPECT_EQ(id, std::string(ext[1] == 'b' ? "BMP3 " : "PNG ") + std::to_string(size.x) + " " +
                                  std::to_string(size.y));
            }
            Keep(out);
        }
        Close();
    }
}

// Inked (not white) columns of the picture's right tenth before its last 2 %: where the range
// ends, after the edges of the examples' last nanoseconds.
int InkedColumnsNearTheRight(const wxImage& img) {
    int n = 0;
    for (int x = img.GetWidth() * 9 / 10; x < img.GetWidth() * 98 / 100; ++x)
        for (int y = 0; y < img.GetHeight(); ++y)
            if (img.GetRed(x, y) < 128 || img.GetGreen(x, y) < 128 || img.GetBlue(x, y) < 128) {
                ++n;
                break;
            }
    return n;
}

// Up to the largest side a picture may have.
TEST_F(PictureOnDisplay, ExamplesWholeAtTheSizeTypedInPixels) {
    const wxSize sizes[] = {{643, 378}, {1600, 600}, {1800, 900}, {4000, 1000}, {view::kMaxPictureSidePixels, 300}};
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        Open(file);
        const std::string stem = fs::path(file).stem().string();
        for (const wxSize& size : sizes) {
            AskPixels(size, "0", "0");
            const fs::path out = dir / ("whole_" + stem + "_" + std::to_string(size.x) + ".png");
            ASSERT_TRUE(view::ExportPicture(*win, out.string())) << out;
            wxImage img(wxString(out.string()), wxBITMAP_TYPE_PNG);
            ASSERT_TRUE(img.IsOk());
            EXPECT_EQ(answered.x, size.x);
            EXPECT_EQ(img.GetSize(), answered) << out;
            EXPECT_GT(InkedColumnsNearTheRight(img), img.GetWidth() / 20) << out;
            Keep(out);
        }
        Close();
    }
}

// The SRAM read cycle a user drew, 0 to 400 ns, as a picture of 100 and of 643 pixels: its rows
// drawn as states (no cyan bars), its inked columns reaching across the picture.
TEST_F(PictureOnDisplay, SmallPicturesShowTheChosenRange) {
    OpenPath(std::string(VELMORA_TEST_DATA) + "/sram_read.vld");
    for (const wxSize size : {wxSize{100, 300}, wxSize{643, 378}}) {
        AskPixels(size, "0", "400");
        const fs::path out = dir / ("sram_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        ASSERT_TRUE(view::ExportPicture(*win, out.string())) << out;
        wxImage img(wxString(out.string()), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(img.IsOk());
        EXPECT_EQ(img.GetSize(), answered);
        int cyan = 0;
        for (int y = 0; y < img.GetHeight(); ++y)
            for (int x = 0; x < img.GetWidth(); ++x)
                cyan += img.GetRed(x, y) < 64 && img.GetGreen(x, y) > 192 && img.GetBlue(x, y) > 192;
        EXPECT_EQ(cyan, 0) << out;
        EXPECT_GT(InkedColumnsNearTheRight(img), 0) << out;
        Keep(out);
    }
    Close();
}

// Messages, each noting whether the picture's options were still in force when it showed (the
// window behind it would paint as the picture).
class PictureMessages : public ScopedMessageCapture {
public:
    int Show(const MessageRequest& request) override {
        shownAsPicture = shownAsPicture || App().Output().IsPicture();
        return ScopedMessageCapture::Show(request);
    }
    bool shownAsPicture = false;
};

// A picture less high than what it shows is refused with the height that needs, nothing written
// and the size typed kept; at that height it is made, and a pixel less is refused.
TEST_F(PictureOnDisplay, APictureTooLowForItsRowsSaysSo) {
    OpenPath(std::string(VELMORA_TEST_DATA) + "/sram_read.vld");
    PictureMessages messages;
    int needed = 0;
    for (const wxSize size : {wxSize{100, 80}, wxSize{643, 150}}) {
        AskPixels(size, "0", "400", true);
        messages.Clear();
        const fs::path out = dir / ("low_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        EXPECT_FALSE(view::ExportPicture(*win, out.string())) << out;
        EXPECT_FALSE(fs::exists(out)) << out;
        ASSERT_EQ(messages.Messages().size(), 1u) << out;
        const std::string text = messages.Texts()[0];
        const std::string lead = "at least ";
        const std::size_t at = text.find(lead);
        ASSERT_NE(at, std::string::npos) << text;
        needed = std::atoi(text.c_str() + at + lead.size());
        EXPECT_NE(text.find(std::to_string(needed) + " pixels"), std::string::npos) << text;
        EXPECT_GT(needed, size.y) << text;
        EXPECT_FALSE(messages.shownAsPicture) << "told while the picture's options were in force";
        // The size typed stays for the next time.
        std::int32_t shown[2];
        PictureSizeInUnit(doc->m_clipboardOptions, shown, kSizePixels, view::ScreenPixelsPerInch());
        EXPECT_EQ(shown[1], size.y);
    }
    // As high as the message says: made, and one pixel less is refused.
    AskPixels({643, needed - 1}, "0", "400", true);
    EXPECT_FALSE(view::ExportPicture(*win, (dir / "sram_a_pixel_too_low.png").string()));
    AskPixels({643, needed}, "0", "400", true);
    messages.Clear();
    const fs::path out = dir / "sram_just_high_enough.png";
    ASSERT_TRUE(view::ExportPicture(*win, out.string()));
    EXPECT_TRUE(messages.Messages().empty());
    Keep(out);
    Close();
}

// The dialog as a user answers it: Pixel chosen, a width typed, the height left as the dialog then
// offers it, OK. The dialog takes what it offers, and the picture is made at that size (its
// content measured as the export measures it: nothing cut off).
TEST_F(PictureOnDisplay, TheHeightOfferedForATypedWidthIsTaken) {
    const std::string data = VELMORA_TEST_DATA;
    const std::string files[] = {data + "/../../resources/examples/bus_write.vld",
                                 data + "/../../resources/examples/events_and_drawings.vld", data + "/sram_read.vld",
                                 data + "/rgmii_tx.vld"};
    PictureMessages messages;
    for (const std::string& file : files) {
        OpenPath(file);
        for (const char* width : {"1600", "3000", "5000"}) {
            SCOPED_TRACE(file + " at " + width);
            doc->m_clipboardOptions.sizeUnit = kSizeMm;
            doc->m_clipboardOptions.sizeX = 170;
            doc->m_clipboardOptions.sizeY = 100;
            doc->m_clipboardOptions.typedSize[0] = doc->m_clipboardOptions.typedSize[1] = 0;
            std::string offered;
            bool refused = false;
            view::SetPictureDialog([&](const DiagramContent& content, ScreenPpi ppi, CopyToClipboardFields& f) {
                CCopyToClipboardDlg dlg(content, f.m_caption, ppi);
                static_cast<CopyToClipboardFields&>(dlg) = f;
                dlg.Open();
                dlg.Click(clip_dlg::kPixel);
                dlg.Type(clip_dlg::kWidth, width);
                offered = dlg.Text(clip_dlg::kHeight);
                dlg.Press(kIdOk);
                refused = dlg.IsOpen();
                if (refused) return false;
                f = dlg;
                return true;
            });
            messages.Clear();
            const fs::path out = dir / (fs::path(file).stem().string() + "_" + width + ".png");
            EXPECT_TRUE(view::ExportPicture(*win, out.string())) << out;
            EXPECT_FALSE(refused) << "offered " << offered << ": " << (messages.Texts().empty() ? "" : messages.Texts()[0]);
            EXPECT_TRUE(messages.Messages().empty());
            if (!refused) {
                wxImage img(wxString(out.string()), wxBITMAP_TYPE_PNG);
                ASSERT_TRUE(img.IsOk());
                EXPECT_EQ(img.GetSize(), wxSize(std::atoi(width), std::atoi(offered.c_str())));
                Keep(out);
            }
        }
        Close();
    }
}

TEST_F(PictureOnDisplay, MonochromeRangeAndFailedWrite) {
    Open("events_and_drawings.vld");
    edit = [](CopyToClipboardFields& f) { Answer(f, kSizeMm, "120", "90", "0", "100", true); };
    const fs::path out = dir / "mono.png";
    ASSERT_TRUE(view::ExportPicture(*win, out.string()));
    wxImage img(wxString(out.string()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(img.IsOk());
    EXPECT_EQ(ColouredPixels(img), 0);
    Keep(out);
    // A file that cannot be written is reported; nothing is left in the folder.
    ScopedMessageCapture messages;
    EXPECT_FALSE(view::ExportPicture(*win, (dir / "missing" / "x.bmp").string()));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("could not be written"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // A picture too large for a bitmap is refused with a message, and the view is unharmed.
    edit = [](CopyToClipboardFields& f) {
        f.m_unit = f.m_shownUnit = kSizeMm;
        f.m_width = "20000";
    };
    messages.Clear();
    EXPECT_FALSE(view::ExportPicture(*win, (dir / "huge.png").string()));
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "huge.png"));
    Close();
}

// The Copy to Clipboard dialog shown for real: rows in its lists, a unit switch through the
// window, OK through the window.
TEST_F(PictureOnDisplay, DialogShownAndAnsweredThroughItsWindow) {
    Open("bus_write.vld");
    WxDialogHost host;
    CopyToClipboardFields fields;
    fields.m_caption = "Export Image File";
    fields.m_unit = fields.m_shownUnit = kSizeMm;
    fields.m_width = "170";
    fields.m_height = "100";
    fields.m_timeFrom = "0";
    fields.m_timeTo = "400";
    std::string seen, layout = "not shown";
    wxTheApp->CallAfter([&] {
        DialogWindow* window = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<DialogWindow*>(w); d && d->IsShown()) window = d;
        ASSERT_NE(window, nullptr);
        seen = window->GetTitle().utf8_string();
        layout = LayoutProblems(*window);
        auto* from = dynamic_cast<wxOwnerDrawnComboBox*>(window->ControlWindow(clip_dlg::kFrom));
        ASSERT_NE(from, nullptr);
        EXPECT_EQ(from->GetString(0), "CLK");
        auto* mil = dynamic_cast<wxRadioButton*>(window->ControlWindow(clip_dlg::kMil));
        ASSERT_NE(mil, nullptr);
        mil->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, mil->GetId());
        click.SetEventObject(mil);
        mil->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(window->ControlWindow(clip_dlg::kWidth))->GetValue(), "6693");
        if (!shots.empty()) {
            // The dialog as it shows, for a look.
            wxClientDC dc(window);
            wxBitmap shot(window->GetClientSize());
            wxMemoryDC mem(shot);
            mem.Blit(0, 0, shot.GetWidth(), shot.GetHeight(), &dc, 0, 0);
            mem.SelectObject(wxNullBitmap);
            shot.SaveFile(wxString::FromUTF8(shots + "/clipboard_dialog.png"), wxBITMAP_TYPE_PNG);
        }
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        wxWindow* okButton = window->FindWindow(wxID_OK);
        ASSERT_NE(okButton, nullptr);
        ok.SetEventObject(okButton);
        okButton->GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(RunCopyToClipboardDlg(*doc, {96, 96}, fields));
    EXPECT_EQ(seen, "Export Image File");
    EXPECT_EQ(layout, "");
    EXPECT_EQ(fields.m_unit, kSizeMils);
    EXPECT_EQ(fields.m_width, "6693");
    EXPECT_EQ(fields.m_firstWaveform, "CLK");
    Close();
}

}  // namespace

// The picture's pixels as written are the bitmap's own, byte for byte, whichever way they are read.
TEST_F(PictureOnDisplay, RasterIsTheBitmapsPixels) {
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        Open(file);
        const ScreenPpi ppi = view::ScreenPixelsPerInch();
        const view::PictureGeometry g =
            view::ComputePictureGeometry(doc->m_clipboardOptions, doc->m_diagramSettings.nameColumnWidth,
                                         doc->m_diagramSettings.endOfDiagram / 1e6, ppi);
        const wxBitmap picture = view::PaintPicture(win->GetView(), g, ppi);
        ASSERT_TRUE(picture.IsOk()) << file;
        const view::RasterImage raster = view::ToRasterImage(picture);
        const wxImage image = picture.ConvertToImage();
        ASSERT_EQ(raster.width, image.GetWidth()) << file;
        ASSERT_EQ(raster.height, image.GetHeight()) << file;
        const std::size_t n = static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3;
        ASSERT_EQ(raster.pixels.size(), n) << file;
        EXPECT_TRUE(std::equal(raster.pixels.begin(), raster.pixels.end(), image.GetData())) << file;
        EXPECT_GT(ColouredPixels(image), 0) << file;
        // The PNG written from the bitmap is the one its rows make.
        const fs::path png = dir / "raster.png";
        std::string error;
        ASSERT_TRUE(view::WritePictureFile(png.string(), picture, &error)) << error;
        EXPECT_EQ(ReadAll(png), view::EncodePng(raster, view::kPicturePngLevel)) << file;
        Close();
    }
}

namespace {

// The colour type in a PNG's header: 2 red, green, blue; 3 a palette.
int PngColourType(const fs::path& png) {
    const std::vector<std::uint8_t> bytes = ReadAll(png);
    return bytes.size() > 25 ? bytes[25] : -1;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() && !a.HasAlpha() &&
           std::equal(a.GetData(), a.GetData() + static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3,
                      b.GetData());
}

}  // namespace

// The PNG written decodes to the very pixels painted, at the dialog's sizes and options: with a
// palette when the picture has 256 colours or fewer, without one when it has more.
TEST_F(PictureOnDisplay, PngDecodesToThePaintedPixels) {
    const std::function<void(CopyToClipboardFields&)> options[] = {
        [](CopyToClipboardFields&) {},
        [](CopyToClipboardFields& f) { Answer(f, kSizePixels, "1800", "900", "0", "0", false); },
        [](CopyToClipboardFields& f) { Answer(f, kSizeMils, "4000", "4000", "0", "100", true); },
    };
    bool palette = false, rgb = false;
    for (const char* file : {"bus_write.vld", "events_and_drawings.vld"}) {
        Open(file);
        const ScreenPpi ppi = view::ScreenPixelsPerInch();
        const fs::path out = dir / "decoded.png";
        for (std::size_t i = 0; i <= std::size(options); ++i) {
            // The options answered are stored; the last round paints on with the last ones.
            if (i < std::size(options)) {
                edit = options[i];
                ASSERT_TRUE(view::ExportPicture(*win, out.string())) << file << " options " << i;
            }
            const view::PictureGeometry g =
                view::ComputePictureGeometry(doc->m_clipboardOptions, doc->m_diagramSettings.nameColumnWidth,
                                             doc->m_diagramSettings.endOfDiagram / 1e6, ppi);
            wxBitmap picture = view::PaintPicture(win->GetView(), g, ppi);
            ASSERT_TRUE(picture.IsOk());
            if (i == std::size(options)) {  // graded colours over it: 512 colours more
                wxMemoryDC dc(picture);
                for (int k = 0; k < 512; ++k) {
                    dc.SetPen(wxPen(wxColour(static_cast<unsigned char>(k), static_cast<unsigned char>(k / 2), 200)));
                    dc.DrawPoint(k % picture.GetWidth(), k / picture.GetWidth());
                }
            }
            std::string error;
            ASSERT_TRUE(view::WritePictureFile(out.string(), picture, &error)) << error;
            const wxImage painted = picture.ConvertToImage();
            const bool fewColours = painted.CountColours(256) <= 256;
            (fewColours ? palette : rgb) = true;
            EXPECT_EQ(PngColourType(out), fewColours ? 3 : 2) << file << " options " << i;
            EXPECT_TRUE(SamePixels(wxImage(wxString(out.string()), wxBITMAP_TYPE_PNG), painted))
                << file << " options " << i;
        }
        Close();
    }
    EXPECT_TRUE(palette && rgb);  // both kinds were written
}
