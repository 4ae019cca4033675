/*
 * Ties an id to its template row and answers questions about an item from that row. The leading
 * digit of the id gives the kind, and the kind selects the table, the stack size and the bag whose
 * room is checked. The static functions look the row up on every call, while an item keeps a
 * pointer to its row after the first lookup. An id without a row leads to an empty row rather than
 * a null, so its columns simply read as 0 or empty text.
 */
#include "items/item.h"

#include <algorithm>

#include "app/consts.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/bagua_item.h"
#include "items/bagua_mgr.h"
#include "items/diamond_item.h"
#include "items/equip_item.h"
#include "items/magic_item.h"
#include "items/slot_list.h"
#include "save/data_center.h"

namespace zib {

namespace item_row {

namespace {
// The rows of every item table; a bad cell is logged once.
CellReader& cells() {
    // One reader for the whole process, built on first use; a new reader per call could not
    // remember which bad columns were already logged.
    static CellReader reader("item rows");
    return reader;
}
}  // namespace

int intOf(const eng::ValueMap& row, const char* column) {
    return cells().intOf(row, column);
}

std::string textOf(const eng::ValueMap& row, const char* column) {
    return cells().textOf(row, column);
}

}  // namespace item_row

namespace {

// The selected hero's level; without a profile the level stored in the hero's
// "Base" document, 0 without an open archive.
int heroLevel() {
    if (CharInfo* hero = GameContext::charInfo) return hero->getLevel();
    DataCenter* dc = GameContext::dataCenter;
    const SaveDoc* base = dc ? dc->getCharCacheDoc(DataCenter::CHAR_BASE) : nullptr;
    // A document that is missing or not an object counts as level 0 instead of being read by key.
    return base && base->IsObject() ? DataCenter::getSaveInt(*base, "level") : 0;
}

}  // namespace

Item* Item::create(int id) {
    return eng::createAuto<Item>(id);
}

bool Item::init(int newId) {
    id = newId;
    // Cleared before the fetch, or a second init with another id would go on using the row of the
    // first.
    data = nullptr;
    return !getData().empty();
}

const eng::ValueMap& Item::getData() {
    // After setId this still returns the old row until refreshData runs. The pointer owns nothing,
    // so it is good only while the content store keeps the row in place. The shared empty row is
    // cached as well, so an id without a row is not looked up again.
    if (!data) data = &getData(id);
    return *data;
}

void Item::refreshData() {
    data = &getData(id);
}

std::string Item::getTypeName() {
    return typeNameOfNormal(getType());
}

std::string Item::typeNameOfNormal(int type) {
    // The cases are types after the subtraction in getType: case 14 is a row whose "type" is 15.
    // They are not text numbers, even where the two look alike, as with 98.
    switch (type) {
        case 14:
            return languageText(98);
        case 98:
            return languageText(65);
        case 12:
            return languageText(114);
        default:
            return languageText(27);
    }
}

int Item::getType() {
    return item_row::intOf(getData(), "type") - 1;
}

int Item::getColor() {
    return item_row::intOf(getData(), "color");
}

int Item::getQuality() {
    const eng::ValueMap& row = getData();
    // Decided by the presence of the column, not its value: a "quality" of 0 is returned as 0 and
    // does not fall back to the colour.
    return row.contains("quality") ? item_row::intOf(row, "quality")
                                   : item_row::intOf(row, "color");
}

std::string Item::getName() {
    return item_row::textOf(getData(), "name");
}

std::string Item::getDesc() {
    return item_row::textOf(getData(), "dec");
}

std::string Item::getIconId() {
    return item_row::textOf(getData(), "icon");
}

std::string Item::getIconId2() {
    return item_row::textOf(getData(), "icon2");
}

int Item::getGold() {
    return item_row::intOf(getData(), "sellGold");
}

bool Item::canSell() {
    return getData().contains("sellGold") && getGold() >= 1;
}

eng::Sprite* Item::getIcon() {
    return iconSprite(getIconId());
}

eng::Sprite* Item::getBack() {
    return backSprite(getColor());
}

bool Item::isProfMatch() const {
    return getProf() == -1 ||
           (GameContext::dataCenter && getProf() == GameContext::dataCenter->getCurJob());
}

bool Item::isLevelMatch() const {
    // getLevel is not virtual, so this is Item's own requirement of 0 even for a gem; the gem's
    // level is never compared with the hero's.
    return heroLevel() >= getLevel();
}

bool Item::canRemove() const {
    // Pieces live in the bagua bag, the other kinds in the bag of theirs.
    const SlotList* bag = getBigType(id) == ITEM_BAGUA ? BaguaMgr::instance()->getBag()
                                                       : BagMgr::instance()->bagOfId(id);
    // No bag for the kind counts as no room.
    return bag && bag->getNum() < bag->getCapacity();
}

EquipItem* Item::toEquipItem(Item* item) {
    // The cast goes by the object's real class, whereas isEquip goes by the kind field, which
    // setKind can change. Code that needs the members of a subclass should test this result for
    // null.
    return dynamic_cast<EquipItem*>(item);
}

DiamondItem* Item::toDiamondItem(Item* item) {
    return dynamic_cast<DiamondItem*>(item);
}

MagicItem* Item::toMagicItem(Item* item) {
    return dynamic_cast<MagicItem*>(item);
}

BaguaItem* Item::toBaguaItem(Item* item) {
    return dynamic_cast<BaguaItem*>(item);
}

// --- By id ---------------------------------------------------------------------

int Item::getBigType(int id) {
    // The range check also protects the array below: what passes has a leading digit from 1 to 7,
    // so entry 0 is just a filler. For example, 312345 / 100000 is 3, a gem. The enum values do
    // not follow the digits (digit 2 is ITEM_NORMAL, 0), hence the table.
    if (id < 100000 || id > 799999) return ITEM_INVALID;
    static constexpr int kByDigit[8] = {ITEM_INVALID, ITEM_EQUIP, ITEM_NORMAL, ITEM_DIAMOND,
                                        ITEM_MAGIC,   ITEM_FISH,  ITEM_BAGUA,  ITEM_SPECIAL};
    return kByDigit[id / 100000];
}

const eng::ValueMap& Item::getData(int id) {
    TemplateReader* reader = TemplateReader::getInstance();
    switch (getBigType(id)) {
        case ITEM_NORMAL:
            return reader->getItemDataById(id);
        case ITEM_EQUIP:
            return reader->getEquipDataById(id);
        case ITEM_DIAMOND:
            return reader->getDiamondDataById(id);
        case ITEM_MAGIC:
            // The tables read through getTemplateById are keyed by text, so the id is converted
            // first.
            return reader->getTemplateById("MagicItemData", std::to_string(id));
        case ITEM_BAGUA:
            return reader->getTemplateById("EightDiagramsData", std::to_string(id));
        case ITEM_SPECIAL:
            return reader->getTemplateById("SpecialItemData", std::to_string(id));
        default:
            // The function returns a reference, so it needs an object that outlives the call;
            // callers recognise a missing row by empty().
            return ResourceManager::emptyTemplate();
    }
}

bool Item::hasData(int id) {
    return !getData(id).empty();
}

std::string Item::getName(int id) {
    return item_row::textOf(getData(id), "name");
}

std::string Item::getDesc(int id) {
    return item_row::textOf(getData(id), "dec");
}

int Item::getType(int id) {
    // An id without a row, or a row without "type", gives -1.
    return item_row::intOf(getData(id), "type") - 1;
}

int Item::getColor(int id) {
    return item_row::intOf(getData(id), "color");
}

std::string Item::getIconId(int id) {
    return item_row::textOf(getData(id), "icon");
}

eng::Sprite* Item::getIcon(int id) {
    return iconSprite(getIconId(id));
}

eng::Sprite* Item::getBack(int id) {
    return backSprite(getColor(id));
}

int Item::getItemStack(int id) {
    switch (getBigType(id)) {
        case ITEM_NORMAL:
        case ITEM_MAGIC:
            // A missing or zero "stack" would make every new slot take
            // nothing, and filling a bag would never end: one per slot.
            return std::max(1, item_row::intOf(getData(id), "stack"));
        case ITEM_SPECIAL:
            return SPECIAL_STACK;
        default:
            return 1;
    }
}

std::string Item::getColorName(int color) {
    // Colour 1 is text 142; the offset itself belongs to colour 0.
    return languageText(141 + color);
}

std::string Item::getProfName(int job) {
    return languageText(147 + job);
}

eng::Color4B Item::getColor4B(int color) {
    // Colours count from 1 and the palette from 0. A row without a colour reads 0 and is shown as
    // colour 1.
    return Consts::RGB[std::clamp(color, 1, 5) - 1];
}

eng::Color3B Item::getColor3B(int color) {
    return Consts::RGB3[std::clamp(color, 1, 5) - 1];
}

eng::Sprite* Item::iconSprite(const std::string& iconId) {
    std::string frame = "Icon/" + iconId + ".png";
    // The frame is looked up first so that an icon that is not loaded is replaced before the
    // sprite is made.
    if (!eng::Engine::get().frames().find(frame)) frame = ICON_FALLBACK;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    const float width = sprite->contentSize().width;
    // Only shrinks: an icon 140 wide gets scale 0.5, one 50 wide keeps its size. The single factor
    // applies to both axes, so the proportions stay.
    if (width > ICON_MAX_WIDTH) sprite->setScale(ICON_MAX_WIDTH / width);
    return sprite;
}

eng::Sprite* Item::backSprite(int color) {
    // Colours 4 and 5 share the frame numbered 4.
    return eng::Sprite::createWithSpriteFrameName("Common/ditu1_" +
                                                  std::to_string(std::min(color, 4)) + ".png");
}

}  // namespace zib
