/*
 * Shows a picture through a small widget that reads the image and the stretch flag straight from
 * its TImage each time it paints, so a change to either only has to request a repaint.
 */
#include "extctrls.h"

#include <QPainter>

#include "form_reader.h"

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(TImage* image) : image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Without a picture nothing is drawn.
        if (image_->picture_.isNull()) return;
        QPainter painter(this);
        if (image_->stretch_) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), image_->picture_);
        } else {
            painter.drawImage(0, 0, image_->picture_);
        }
    }

private:
    TImage* image_;
};

// The TImage is still under construction here, so the widget may only store the pointer.
TImage::TImage(TComponent* owner) : TControl(owner, new ImageWidget(this)) { EnableClickFromMouse(); }

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    Widget()->update();
}

bool TImage::ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) {
    if (name == "Picture.FileName")
        SetPicture(reader.Picture(value));
    else if (name == "Stretch") {
        stretch_ = reader.Bool(value);
        Widget()->update();
    } else
        return TControl::ReadProperty(name, value, reader);
    return true;
}
