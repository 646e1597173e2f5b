#pragma once

#include <QProxyStyle>

// The application's style with every pixel metric (frames, button margins, layout spacing, scroll
// bars, icon sizes) and the padding it puts around a widget's contents scaled from the design screen
// to the program's, so that widgets that size themselves by the style keep their proportions on
// every screen. At 1920 × 1080 it changes nothing.
// Owned by the application once set on it.
class ScaledStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ScaledStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;
};
