// Template tables and the records read from them. The first byte picks the
// table, the rest is its property list; every record loader of a store of
// its own then runs over it, and the template reader's queries ask it.
#include <array>
#include <string>

#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/format/plist.h"
#include "fuzz_support.h"

namespace {

// The position in this list is what an input's first byte selects, so inserting or reordering
// names makes saved inputs run against other tables. New names at the end also shift the choice,
// because the byte is taken modulo the length.
constexpr std::array<const char*, 26> kTables = {"levelData",
                                                 "levelDescData",
                                                 "randLevelData",
                                                 "ScoreData",
                                                 "MobData",
                                                 "NpcData",
                                                 "ReactorData",
                                                 "CharPropData",
                                                 "SkillData",
                                                 "SkillBookData",
                                                 "ActionData",
                                                 "Act2skillData",
                                                 "ProjectileData",
                                                 "BuffData",
                                                 "PlotData",
                                                 "PlotTriggerData",
                                                 "GuideData",
                                                 "GuideTriggerData",
                                                 "LottoData",
                                                 "KeyExchangeData",
                                                 "EquipSkillLottoData",
                                                 "DiamondStrengthExpData",
                                                 "LangData",
                                                 "ItemData",
                                                 "EquipData",
                                                 "GiftData"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zib_fuzz::quietLog();
    // An empty input has no byte to pick a table with. An input of one byte goes on, with an empty
    // text as its property list.
    if (size < 1) return 0;
    // With 26 names, byte 30 gives 30 % 26 = 4, which is "MobData".
    const std::string table = kTables[data[0] % kTables.size()];
    const std::string_view bytes = zib_fuzz::bytesOf(data + 1, size - 1);

    // A new store for each input keeps records of an earlier input from changing the result of
    // this one.
    zib::ResourceManager store;
    // The table is filed under its name with ".plist" added, while the reader below is asked for
    // it by the bare name.
    store.loadTempData(table + ".plist", eng::plist::readDictionary(bytes, table));
    // In the order of the start-up worker: later loaders check the records
    // of earlier ones.
    store.loadCharProp();
    store.loadLevelDescData();
    store.loadBuffData();
    store.loadLevelData();
    store.loadLevelScoreData();
    store.loadMobData();
    store.loadLottoData();
    store.loadGuideData();
    store.loadReactorData();
    store.loadPlotData();
    store.loadPlotTriggerData();
    store.loadEquipSkillLottoData();
    store.loadDiamondStrengthData();
    store.loadActionData();
    store.loadNpcData();
    store.loadGuideTriggerData();
    store.loadAction2Skill();
    store.loadRandLevelData();
    store.loadKeyExchangeData();
    store.loadProjctileData();
    store.loadSkillData();
    store.loadSkillBookData();

    zib::TemplateReader reader(store);
    // The ids come from the picked table, yet the same ids are put to the language, item and equip
    // queries whichever table that was. With "MobData" picked, for example, those three are asked
    // about mob ids, so they also meet ids that their own tables were not given.
    for (int id : reader.getSortedTemplateId(table)) {
        (void)reader.getTemplateById(table, std::to_string(id));
        (void)reader.getLanguageById(std::to_string(id), {{"num", "1"}, {"name", "{name}"}});
        (void)reader.getItemDataById(id);
        (void)reader.getEquipDataById(id);
    }
    return 0;
}
