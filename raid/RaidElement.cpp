/*
 * Frees the data object together with its element, so an id obtained from getId() must not be used
 * after that.
 */
#include "raid/RaidElement.h"

#include "raid/RaidElementData.h"

RaidElement::~RaidElement() { delete data_; }

RaidElementId* RaidElement::getId() const { return data_ != nullptr ? data_->getId() : nullptr; }
