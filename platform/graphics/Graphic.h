// The common base of every picture kind (bitmap, PNG image, icon), the
// registry of picture formats and the picture holder that owns one graphic.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace morvane {

class Graphic {
public:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Graphic& operator=(const Graphic&) = default;
    virtual ~Graphic();

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }

    // A complete, independent copy of the same kind.
    virtual std::unique_ptr<Graphic> Clone() const = 0;

    // The pixels for display: straight-alpha ARGB32 when the graphic has any
    // transparency, RGB32 otherwise; a null image when empty.
    virtual QImage ToImage() const = 0;
    // The pixels as a control draws them: ToImage(), premultiplied when it
    // has alpha. A graphic that keeps them ready hands them over as they are.
    virtual QImage DrawnImage() const;
};

using GraphicFactory = std::function<std::unique_ptr<Graphic>()>;

// One registered picture format: the file extension (without the dot, may be
// empty), its description and the graphic class that reads it.
struct PictureFormat {
    QString extension;
    QString description;
    std::type_index graphicClass;
    GraphicFactory create;
};

// A holder of at most one graphic of any kind, which it owns.
class Picture {
public:
    Picture() = default;
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;
    ~Picture() = default;

    // The held graphic, or nullptr.
    Graphic* GetGraphic() const { return graphic_.get(); }
    // Holds a copy of `graphic` (nullptr empties the picture).
    void SetGraphic(const Graphic* graphic);
    void Assign(const Picture& other) { *this = other; }
    void Clear() { SetGraphic(nullptr); }

    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    bool Empty() const { return !graphic_ || graphic_->Empty(); }

    // Raised after the held graphic was replaced.
    std::function<void()> OnChange;

    // The process-wide registry of picture formats.
    static void RegisterFileFormat(const QString& extension, const QString& description,
                                   std::type_index graphicClass, GraphicFactory create);
    template <class G>
    static void RegisterFileFormat(const QString& extension, const QString& description) {
        RegisterFileFormat(extension, description, typeid(G),
                           [] { return std::unique_ptr<Graphic>(std::make_unique<G>()); });
    }
    // Removes every format registered for that class.
    static void UnregisterGraphicClass(std::type_index graphicClass);
    template <class G> static void UnregisterGraphicClass() { UnregisterGraphicClass(typeid(G)); }
    static std::vector<PictureFormat> RegisteredFormats();
    static bool IsRegistered(std::type_index graphicClass);

private:
    std::unique_ptr<Graphic> graphic_;
};

} // namespace morvane
