#pragma once

#include "chart/view/ChartFrame.h"
#include "chart/view/ChartViewController.h"

#include <QRegion>
#include <QSizeF>
#include <optional>

class QPainter;

// Draws one chart from its controller: candles and moving averages, the
// volume or MACD sub-chart, grid and axes, and the overlay layers on top.
// Holds nothing but the controller; make one per paint if that is simpler.
class KLineChartPainter {
public:
    explicit KLineChartPainter(ChartViewController &controller) : m_controller(controller) {}

    // Draws everything for the controller's current state into the canvas
    // of the given size, and writes the painted geometry into the controller.
    void paintChart(QPainter &painter, const QSizeF &size);

    // paintChart in two parts: every layer under the crosshair (with
    // crosshairEffects false as if it were hidden: no highlighted candle, no
    // point marker lit by its line), and the crosshair with its labels.
    // A valid `only` says the painter is clipped to it: what cannot reach it is skipped.
    void paintLayers(QPainter &painter, const QSizeF &size, bool crosshairEffects = true, const QRectF &only = {});
    void paintCrosshair(QPainter &painter, const QSizeF &size);
    // Where the layers differ with the crosshair's effects from without them
    // (the highlighted candle, the band of point markers its line may light);
    // empty when the crosshair is hidden. Valid after a paint of that size.
    QRegion crosshairEffectsRegion(const QSizeF &size);
    // Every pixel the crosshair changes against the layers alone: its lines,
    // its labels and its effects; empty when it is hidden.
    QRegion crosshairRegion(const QSizeF &size);
    // The part of it without the effects: the lines and the labels.
    QRegion crosshairLinesRegion(const QSizeF &size);

    // The layout and value ranges a paint of this size would use (moving
    // averages of the ranges are cached in the controller).
    ChartFrame frameFor(const QSizeF &size);

    // The simple moving average of the raw close over all bars, one value per
    // bar, served from the controller's cache. With fewer bars than the
    // period every value is absent and nothing is cached.
    static MovingAverageValues movingAverage(ChartViewController &controller, int period);

    // Bars between two time axis labels for a window of that many bars.
    static int timeLabelStep(int visibleBars);
    // A bar's volume as drawn and averaged: one that is negative or not finite counts as 0.
    static double volumeOf(const KLineBar &bar);
    // The average volume of the period ending at position last (0 before there are enough bars).
    static double volumeAverage(const QList<ChanBar> &bars, int last, int period);

private:
    void paintGrid(QPainter &p, const ChartFrame &f);
    void paintCandles(QPainter &p, const ChartFrame &f);
    void paintMovingAverages(QPainter &p, const ChartFrame &f);
    void paintVolume(QPainter &p, const ChartFrame &f);
    void paintMacd(QPainter &p, const ChartFrame &f);
    void paintPriceAxis(QPainter &p, const ChartFrame &f);
    void paintSubAxis(QPainter &p, const ChartFrame &f);
    void paintTimeAxis(QPainter &p, const ChartFrame &f);

    ChartFrame computeFrame(const QSizeF &size) const;
    bool reaches(const QRectF &r) const { return m_only.isNull() || m_only.intersects(r); }
    // The bars whose slot is within reach of `only`: [first, last).
    std::pair<int, int> barsInReach(const ChartFrame &f) const;

    ChartViewController &m_controller;
    bool m_crosshairEffects = true;
    QRectF m_only;
    std::optional<ChartFrame> m_frame; // for m_frameSize at m_frameRevision
    QSizeF m_frameSize;
    quint64 m_frameRevision = 0;
};
