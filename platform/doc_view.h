#pragma once
// The document/view contract of the program, free of any window system: a document has a title,
// a path, a modified flag and the views that show it; it tells its views about changes with
// update hints and routes commands by id. The wx layer binds documents and views to MDI frames.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class View;

// The state a command's update handler gives its menu item or toolbar button.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    std::string text;  // empty: keep the item's own text
};

class Document {
public:
    Document() = default;
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Title shown on the document's frames (the "*" of a modified document included).
    const std::string& GetTitle() const { return m_title; }
    virtual void SetTitle(const std::string& title);

    // Full path of the file the document was read from or saved to; empty while untitled.
    const std::string& GetPathName() const { return m_pathName; }
    virtual void SetPathName(const std::string& path);

    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Views in the order they were added. A view removes itself before it goes away.
    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& GetViews() const { return m_views; }
    View* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

    // Calls OnUpdate on every view except the sender.
    void UpdateAllViews(View* sender, std::intptr_t hint = 0, void* hintObject = nullptr);

    // The framework's processing for File/New: no path, not modified.
    virtual bool OnNewDocument();

    // Asked before a frame closes the document: false keeps it open.
    virtual bool SaveModified() { return true; }
    // Closes the document for good: the close handler (installed by whatever shows the
    // document) removes its frames and may delete it, so the caller must not use the document
    // afterwards. Without a handler the document only counts as closed.
    virtual void OnCloseDocument();
    void SetCloseHandler(std::function<void(Document&)> handler) { m_closeHandler = std::move(handler); }
    bool IsClosed() const { return m_closed; }

    // Command routing by id: true when the document handled the command.
    virtual bool OnCommand(int id) { return false; }
    // true when the document has an update handler for the command (it then fills state).
    virtual bool OnUpdateCommand(int id, CommandState& state) { return false; }

private:
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
    bool m_closed = false;
    std::vector<View*> m_views;
    std::function<void(Document&)> m_closeHandler;
};

class View {
public:
    View() = default;
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Document* GetDocument() const { return m_document; }

    // A change of the document; hint 0 with no object asks for a full refresh.
    virtual void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) {}
    // The document's title changed; frames showing the view update their caption.
    virtual void OnTitleChanged() {}

private:
    friend class Document;
    Document* m_document = nullptr;
};
