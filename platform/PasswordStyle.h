#pragma once

#include <QProxyStyle>

// The program's style over the platform's: password fields mask every character with '*', whatever the
// platform style would draw, and menus highlight greyed items as well.
class TPasswordStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
