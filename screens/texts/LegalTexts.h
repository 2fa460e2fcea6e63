#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One chapter of a built-in text: its heading and its paragraphs in order.
struct TextChapter {
    QString heading;
    QStringList paragraphs;
};

// A built-in text page: its title, the date line and six chapters.
struct LegalText {
    QString title;
    QString dateLine;
    QList<TextChapter> chapters;
};

// "服务协议" ("/agreement").
const LegalText &serviceAgreement();
// "隐私政策" ("/privacy").
const LegalText &privacyPolicy();
