/*
 * Default construction and destruction of the athlete that also carries its club's name and
 * federation.
 */
#include "ExpandedAthlete.h"

ExpandedAthlete::ExpandedAthlete() = default;

ExpandedAthlete::~ExpandedAthlete() = default;
