/*
 * Finds the program's and the diagram file type's SVG pictures in the resource folder's icons
 * directory and turns them into bitmap bundles. From those it rasterises the window icon bundle at
 * each theme size. It also builds the theme's file list: each SVG's own bytes, plus a PNG for each
 * size.
 */
#include "shell/wx/program_icon.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "shell/wx/tool_pictures.h"

namespace {

wxString IconFile(const char* name) {
    const wxString resources = ResourceFolder();
    // With no resource folder the path is empty, and callers treat an empty path as no icon.
    return resources.empty() ? wxString() : resources + "/icons/" + name + ".svg";
}

bool ReadBytes(const wxString& path, std::string& bytes) {
    wxFFile file(path, "rb");
    if (!file.IsOpened()) return false;
    const wxFileOffset length = file.Length();
    // An empty file, or one whose length cannot be read, counts as a failure.
    if (length <= 0) return false;
    bytes.resize(static_cast<std::size_t>(length));
    // Only a complete read succeeds.
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

bool PngBytes(const wxBitmapBundle& bundle, int size, std::string& bytes) {
    // Renders the bundle at size×size and encodes it as PNG in memory.
    const wxImage image = bundle.GetBitmap(wxSize(size, size)).ConvertToImage();
    wxMemoryOutputStream out;
    if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_PNG)) return false;
    bytes.resize(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return true;
}

}  // namespace

wxBitmapBundle ProgramIconBundle(const wxSize& size) {
    const wxString file = IconFile(kProgramIconName);
    return file.empty() ? wxBitmapBundle() : wxBitmapBundle::FromSVGFile(file, size);
}

wxIconBundle ProgramIcons() {
    wxIconBundle icons;
    const wxBitmapBundle bundle = ProgramIconBundle(wxSize(16, 16));
    // Without the file the icon bundle stays empty.
    if (!bundle.IsOk()) return icons;
    for (int size : ThemeIconSizes()) {
        wxIcon icon;
        icon.CopyFromBitmap(bundle.GetBitmap(wxSize(size, size)));
        icons.AddIcon(icon);
    }
    return icons;
}

std::vector<ThemeIcon> ThemeIconFiles() {
    std::vector<ThemeIcon> files;
    for (const char* name : {kProgramIconName, kDiagramIconName}) {
        // Compared by pointer against the constant, which marks the entry as the file type's icon.
        const bool fileType = name == kDiagramIconName;
        std::string svg;
        if (!ReadBytes(IconFile(name), svg)) continue;
        const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(svg.c_str(), wxSize(16, 16));
        if (!bundle.IsOk()) continue;
        // Size 0 names the path for the SVG itself; the loop below adds one PNG per size and skips
        // any that fail to encode.
        files.push_back({ThemeIconPath(name, 0, fileType), svg});
        for (int size : ThemeIconSizes()) {
            std::string png;
            if (PngBytes(bundle, size, png)) files.push_back({ThemeIconPath(name, size, fileType), png});
        }
    }
    return files;
}
