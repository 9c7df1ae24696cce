/*
 * Prepares graphics for drawing, keeps the process-wide list of picture formats and implements how
 * a Picture copies. Copy assignment goes through SetGraphic, which clones the source and then
 * raises OnChange. The format list is plain shared state, searched by graphic class.
 */
#include "platform/graphics/Graphic.h"

#include <algorithm>

namespace morvane {

Graphic::~Graphic() = default;

QImage Graphic::DrawnImage() const {
    QImage image = ToImage();
    if (image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

namespace {

// Built on first use, so a registration made while other static objects are still being
// constructed finds a ready list.
std::vector<PictureFormat>& Formats() {
    static std::vector<PictureFormat> formats;
    return formats;
}

} // namespace

// The new picture takes the handler too but raises nothing; operator= keeps the handler it has and
// raises it, except on self-assignment.
Picture::Picture(const Picture& other)
    : OnChange(other.OnChange), graphic_(other.graphic_ ? other.graphic_->Clone() : nullptr) {}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        SetGraphic(other.graphic_.get());
    }
    return *this;
}

void Picture::SetGraphic(const Graphic* graphic) {
    // Clone first: `graphic` may be the one we hold.
    std::unique_ptr<Graphic> copy = graphic ? graphic->Clone() : nullptr;
    graphic_ = std::move(copy);
    if (OnChange) {
        OnChange();
    }
}

void Picture::RegisterFileFormat(const QString& extension, const QString& description,
                                 std::type_index graphicClass, GraphicFactory create) {
    Formats().push_back(PictureFormat{extension, description, graphicClass, std::move(create)});
}

void Picture::UnregisterGraphicClass(std::type_index graphicClass) {
    auto& formats = Formats();
    formats.erase(
        std::remove_if(formats.begin(), formats.end(),
                       [&](const PictureFormat& f) { return f.graphicClass == graphicClass; }),
        formats.end());
}

std::vector<PictureFormat> Picture::RegisteredFormats() {
    return Formats();
}

bool Picture::IsRegistered(std::type_index graphicClass) {
    const auto& formats = Formats();
    return std::any_of(formats.begin(), formats.end(),
                       [&](const PictureFormat& f) { return f.graphicClass == graphicClass; });
}

} // namespace morvane
