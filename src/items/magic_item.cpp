/*
 * Looks up a magic item's type name in the language texts and its carry limit in the item data,
 * the limit also by bare id so that no item has to be built for it.
 */
#include "items/magic_item.h"

#include "data/template_reader.h"

namespace zib {

MagicItem* MagicItem::create(int id) {
    return eng::createAuto<MagicItem>(id);
}

std::string MagicItem::getTypeName() {
    switch (getType()) {
        case 0:
            return TemplateReader::getInstance()->getLanguageById("29");
        case 1:
            return TemplateReader::getInstance()->getLanguageById("28");
        default:
            return "";
    }
}

int MagicItem::getMaxNum() {
    return item_row::intOf(getData(), "maxTake");
}

int MagicItem::getMaxNum(int id) {
    return item_row::intOf(Item::getData(id), "maxTake");
}

}  // namespace zib
