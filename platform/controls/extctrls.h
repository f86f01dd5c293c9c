// Pictures: a JPEG (or other) image drawn at its own size from the top-left corner, or stretched.
#pragma once

#include <QImage>

#include "control.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    const char* ClassName() const override { return "TImage"; }
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    bool Stretch() const { return stretch_; }
    bool ReadProperty(const std::string& name, const FormValue& value, FormReader& reader) override;

private:
    friend class ImageWidget;
    QImage picture_;
    bool stretch_ = false;
};
