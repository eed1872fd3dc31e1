#pragma once

class QColor;

// The contrast ratio of two colours as WCAG 2 counts it, from 1 (the same) to 21 (black and
// white): 4.5 is the least for text, 3 for a focus mark against what surrounds it.
double contrastRatio(const QColor& a, const QColor& b);
