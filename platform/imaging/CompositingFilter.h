#pragma once
// Porter–Duff compositing of "inputImage" (source S) on "inputBackgroundImage" (destination D), on
// premultiplied samples, each channel c with alpha a:
//   SourceOver: out = S + D × (1 − Sa)     extent: the union of both extents
//   SourceAtop: out = S × Da + D × (1 − Sa) extent: the background's (S shows only where D has alpha)
// Either image is transparent outside its extent. No other keys.
#include "ImageFilter.h"

class CompositingFilter : public ImageFilter
{
public:
    enum class Mode { SourceOver, SourceAtop };
    explicit CompositingFilter(Mode mode) : m_mode(mode) {}

    QString name() const override;
    QVariantMap defaults() const override { return {}; }
    QStringList imageKeys() const override { return {inputImageKey, backgroundImageKey}; }
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;

private:
    Mode m_mode;
};
