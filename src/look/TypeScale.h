#pragma once
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace sparvel {

// The faces the views draw text in: the system font (Inter), its rounded design (Quicksand), and
// fixed-width letters for paths and file text.
enum class Face { text, rounded, mono };

// A face at a size in pixels, which may be fractional, and a weight (QFont::Medium, QFont::DemiBold...),
// in a face the font files really hold: Quicksand has no semibold, its bold stands in, and its medium face
// is a family of its own.
QFont faceFont(Face face, double pixelSize, QFont::Weight weight);

// Every size and weight of text the views use, one read-only font per role (`Look.fonts.caption`).
// Sizes are in pixels, one pixel standing for one of the design's points.
class TypeScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read Look.fonts")
    // The system font.
    Q_PROPERTY(QFont body MEMBER body_ CONSTANT)
    Q_PROPERTY(QFont bodyMedium MEMBER bodyMedium_ CONSTANT)
    Q_PROPERTY(QFont callout MEMBER callout_ CONSTANT)
    Q_PROPERTY(QFont compactCallout MEMBER compactCallout_ CONSTANT)
    Q_PROPERTY(QFont caption MEMBER caption_ CONSTANT)
    Q_PROPERTY(QFont captionBold MEMBER captionBold_ CONSTANT)
    Q_PROPERTY(QFont compactCaption MEMBER compactCaption_ CONSTANT)
    Q_PROPERTY(QFont sectionLabel MEMBER sectionLabel_ CONSTANT)
    Q_PROPERTY(QFont caption2 MEMBER caption2_ CONSTANT)
    Q_PROPERTY(QFont caption2Bold MEMBER caption2Bold_ CONSTANT)
    Q_PROPERTY(QFont caption2Heavy MEMBER caption2Heavy_ CONSTANT)
    Q_PROPERTY(QFont alertTitle MEMBER alertTitle_ CONSTANT)
    // Fixed-width letters.
    Q_PROPERTY(QFont pathCaption MEMBER pathCaption_ CONSTANT)
    Q_PROPERTY(QFont fileText MEMBER fileText_ CONSTANT)
    // The rounded design: titles, names and sizes.
    Q_PROPERTY(QFont largeTitle MEMBER largeTitle_ CONSTANT)
    Q_PROPERTY(QFont figure MEMBER figure_ CONSTANT)
    Q_PROPERTY(QFont screenTitle MEMBER screenTitle_ CONSTANT)
    Q_PROPERTY(QFont sheetTitle MEMBER sheetTitle_ CONSTANT)
    Q_PROPERTY(QFont title MEMBER title_ CONSTANT)
    Q_PROPERTY(QFont sectionTitle MEMBER sectionTitle_ CONSTANT)
    Q_PROPERTY(QFont headline MEMBER headline_ CONSTANT)
    Q_PROPERTY(QFont cardTitle MEMBER cardTitle_ CONSTANT)
    Q_PROPERTY(QFont heading MEMBER heading_ CONSTANT)
    Q_PROPERTY(QFont heroSubtitle MEMBER heroSubtitle_ CONSTANT)
    Q_PROPERTY(QFont sheetSubtitle MEMBER sheetSubtitle_ CONSTANT)
    Q_PROPERTY(QFont itemTitle MEMBER itemTitle_ CONSTANT)
    Q_PROPERTY(QFont subheadline MEMBER subheadline_ CONSTANT)
    Q_PROPERTY(QFont reviewItemTitle MEMBER reviewItemTitle_ CONSTANT)
    Q_PROPERTY(QFont sidebarLabel MEMBER sidebarLabel_ CONSTANT)
    Q_PROPERTY(QFont smallHeadline MEMBER smallHeadline_ CONSTANT)
    Q_PROPERTY(QFont fact MEMBER fact_ CONSTANT)
    Q_PROPERTY(QFont factDiffers MEMBER factDiffers_ CONSTANT)
    Q_PROPERTY(QFont factLabel MEMBER factLabel_ CONSTANT)
    // The caption's size, for symbols drawn beside caption text.
    Q_PROPERTY(double captionSize MEMBER captionSize_ CONSTANT)

public:
    explicit TypeScale(QObject* parent = nullptr);

private:
    double captionSize_ = 11.5;
    double caption2Size_ = 10.5;

    QFont body_ = faceFont(Face::text, 13, QFont::Normal);
    QFont bodyMedium_ = faceFont(Face::text, 13, QFont::Medium);
    QFont callout_ = faceFont(Face::text, 13, QFont::Normal);
    QFont compactCallout_ = faceFont(Face::text, 12, QFont::Normal);
    QFont caption_ = faceFont(Face::text, captionSize_, QFont::Normal);
    QFont captionBold_ = faceFont(Face::text, captionSize_, QFont::DemiBold);
    QFont compactCaption_ = faceFont(Face::text, 11, QFont::Normal);
    QFont sectionLabel_ = faceFont(Face::text, 11, QFont::DemiBold);
    QFont caption2_ = faceFont(Face::text, caption2Size_, QFont::Normal);
    QFont caption2Bold_ = faceFont(Face::text, caption2Size_, QFont::DemiBold);
    QFont caption2Heavy_ = faceFont(Face::text, caption2Size_, QFont::Bold);
    QFont alertTitle_ = faceFont(Face::text, 15, QFont::Bold);

    QFont pathCaption_ = faceFont(Face::mono, captionSize_, QFont::Normal);
    QFont fileText_ = faceFont(Face::mono, 12, QFont::Normal);

    QFont largeTitle_ = faceFont(Face::rounded, 34, QFont::Bold);
    QFont figure_ = faceFont(Face::rounded, 26, QFont::Bold);
    QFont screenTitle_ = faceFont(Face::rounded, 24, QFont::Bold);
    QFont sheetTitle_ = faceFont(Face::rounded, 22, QFont::Bold);
    QFont title_ = faceFont(Face::rounded, 20, QFont::Bold);
    QFont sectionTitle_ = faceFont(Face::rounded, 19, QFont::Bold);
    QFont headline_ = faceFont(Face::rounded, 17, QFont::Bold);
    QFont cardTitle_ = faceFont(Face::rounded, 16, QFont::Bold);
    QFont heading_ = faceFont(Face::rounded, 15, QFont::Bold);
    QFont heroSubtitle_ = faceFont(Face::rounded, 15, QFont::Medium);
    QFont sheetSubtitle_ = faceFont(Face::rounded, 15, QFont::Normal);
    QFont itemTitle_ = faceFont(Face::rounded, 14.5, QFont::Bold);
    QFont subheadline_ = faceFont(Face::rounded, 14, QFont::Bold);
    QFont reviewItemTitle_ = faceFont(Face::rounded, 13.5, QFont::Normal);
    QFont sidebarLabel_ = faceFont(Face::rounded, 13, QFont::Medium);
    QFont smallHeadline_ = faceFont(Face::rounded, 13, QFont::Bold);
    QFont fact_ = faceFont(Face::rounded, 12.5, QFont::Normal);
    QFont factDiffers_ = faceFont(Face::rounded, 12.5, QFont::Bold);
    QFont factLabel_ = faceFont(Face::rounded, 9.5, QFont::Bold);
};

}  // namespace sparvel
