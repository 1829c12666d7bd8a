// The order of every event's rules: each event lists its places, trait places and the
// routers' fixed steps alike, in the order they run. A hook registered at a place runs
// there; a place without a hook, or a hook at a place not listed, is a fault the registry
// reports (and a test fails on).
//
// How to add a trait:
//   1. Give it a data row (Table_Traits.json for a power, Table_TraitsGeneric.json for the
//      others, Table_Buffs.json for a buff that acts while worn).
//   2. Write ONE entry in its family's file: powers.cpp, items.cpp, unit_traits.cpp,
//      prestige.cpp, gods.cpp, cultures_and_classes.cpp, or forms.cpp for a worn buff:
//        r.trait("Gladius").on<AttackEvent>("Gladius", by::attacker,
//            [](RuleKit& k, AttackEvent& e, const Held& h) {
//                k.push(k.buff_on("Poise", e.attacker, e.attacker, 5, h.name()));
//            });
//      Further events of the same trait chain on the same entry: .on<HitEvent>(...).
//      `by::` names whose trait it is (the attacker, the defender, the player ...); the
//      records come from the kit's shared builders (rule_kit.h), the event's numbers and
//      shared state from its record (events.h).
//   3. Put its place into the event's list below, where the rule runs among the others.
//      Records a hook pushes go to the front of the effect queue: a later place's records
//      take effect first.
// `quelm --check-data` then binds the entry to the data: a title the registry names that
// the data lacks is an error; a trait handed out that promises an effect and has neither
// an entry nor `"rule": "none"` in its record is one too.
#include "rules/traits/order.h"

#include <array>

namespace quelm {

// A full specialisation is an ordinary function rather than a template, so its one definition
// belongs in a .cpp file. Other translation units have to see its declaration before they first
// call it. A new event type needs both: the declaration and a block like this one.
template <>
const EventOrder& order_of<AttackEvent>() {
    // The first string labels the event, and the inner braces hold its places. If "Gladius" and
    // "PilumAmir" both push a record in one attack, "Gladius" runs first, then "PilumAmir" puts
    // its record in front, so the record of "PilumAmir" takes effect first. A title whose parts
    // must run at different moments gets several places told apart by a suffix: "defender's buffs"
    // is fifth, while "defender's buffs, last" closes the list after every trait.
    static const EventOrder order{"attack", {
        "WindRibbon",
        "Slime",
        "BloodDrinker",
        "attacker's buffs",
        "defender's buffs",
        "PurifyingDisplay",
        "scythescorch",
        "scythevine",
        "DoomBlade",
        "PainCleric",
        "Doomsayer",
        "FrostKnight",
        "UrBeast",
        "BeastVisage",
        "SummonRedDragon",
        "Surtmir",
        "Angra",
        "StaffStasis",
        "DeathBreath",
        "FireBreath",
        "Tachi",
        "RagnaAxe",
        "HelmAmethyst",
        "Wormform, attacker's side",
        "Wormform, defender's side",
        "BurningOoze",
        "Necromancy",
        "Hat_Curse",
        "Gladius",
        "PilumAmir",
        "StaffGala",
        "Anqarak",
        "GloveFire",
        "KnifeFire",
        "RebelJambiya",
        "Aslan",
        "HelmJade",
        "Suwag",
        "Elementalist",
        "Nihang",
        "Pallas",
        "Hadad",
        "Kashra",
        "Herja",
        "Frenzied",
        "GreenCrown",
        "Ashem",
        "VotiveSkirt",
        "VotiveHelm",
        "VoidHelm",
        "Anwar",
        "DullGoldMantle",
        "PsychicRetort",
        "DreadHoplon",
        "Apophis",
        "SunHelm",
        "the mirror ally",
        "UrBeast, counter-attacks",
        "Samnite",
        "Gliva",
        "WormMonk",
        "MasterScorch",
        "MasterBleed",
        "DisgorgeWretch",
        "DisgorgeFireSnake",
        "Brud",
        "RapidStrikes",
        "Tengu",
        "GoldenSword",
        "DragonSword",
        "Mask_Frenzy",
        "Topheth, the defender an ally",
        "Topheth, the attacker an ally",
        "Vinakinesis",
        "Acolyte",
        "Aqliyya",
        "DreadHelm",
        "Bash",
        "Arbestus",
        "Ape",
        "IllManica",
        "Dastaana",
        "LeechStyle",
        "Hemogoblin",
        "Vineform",
        "helm_dark",
        "Stormcalling",
        "Mend25",
        "Mend50",
        "Mend200",
        "Apostle",
        "TikaaniCrook",
        "Cyclops",
        "Merzot",
        "GoreCleave",
        "Berserker",
        "Sparkform",
        "Oozemancer",
        "ProjectiveAura",
        "Whirl",
        "Plaguedrinking",
        "Mask_Vine",
        "CorrosionSkin",
        "SicknessSkin",
        "DoomSkin",
        "PoisonPalm",
        "SubtleKnife",
        "knifebleed",
        "AcidKnife",
        "knifepoison",
        "Dianmai",
        "Gehibah",
        "Jishu",
        "Impact",
        "ProjectiveRetort",
        "Retort",
        "Ara",
        "Pulwar",
        "LapisGlaive",
        "Dudar",
        "Naqui",
        "Dorok",
        "RubyNecklace",
        "Kuga",
        "Siku",
        "Intabah",
        "IgnisPunctum",
        "Trample",
        "Might",
        "Aim",
        "Hazar",
        "TrampleFire",
        "TrampleZap",
        "TrampleIce",
        "Force",
        "FlameKnight",
        "Shantih",
        "Executioner",
        "Castpsy",
        "Castastra",
        "Castcurse",
        "Castblood",
        "Castvenom",
        "PranaBindu",
        "PranaNisi",
        "Aurostasis",
        "MindKnight",
        "MindKnightPrestige",
        "ColdSteel",
        "GloveIce",
        "ImpalingIce",
        "HoodMubarizun",
        "Upuat",
        "Mubarizun",
        "Strijela",
        "SuVarpa",
        "Shockwave",
        "PoisonSkin",
        "Mask_Acid",
        "BloodMask",
        "chest_dark",
        "MasterDoom",
        "MasterEntangle",
        "ErtHunab",
        "Overgrowth",
        "Gliva, the player's",
        "JadeGladius",
        "Worshipper",
        "Shapeshifter",
        "defender's buffs, last",
    }};
    // Returning a reference is sound because the function-local static is built once, on the first
    // call, even if several threads arrive together, and it lives until the program ends. All
    // callers share this one list and cannot change it through the const reference.
    return order;
}

template <>
const EventOrder& order_of<ExtraAttackEvent>() {
    // Keep the comma after every place, the last one included. The language joins two neighbouring
    // string literals, so "LiYan" "Mask_Frenzy" without the comma would compile as the single
    // place "LiYanMask_Frenzy": one place without a hook, and two hooks at places that are not
    // listed.
    static const EventOrder order{"extra attacks", {
        "Ogham",
        "AttackTwice",
        "Javelins",
        "LiYan",
        "Mask_Frenzy",
        "Kashra",
        "Kendo",
        "Claideb",
        "Taugh",
        "the Anqarak buff",
        "the Berserk buff",
        "Herja",
        "Venite",
    }};
    // The lists are independent of each other. "Mask_Frenzy" runs before "Kashra" here but after
    // it in the attack list, so the position of a title in one event says nothing about its
    // position in another.
    return order;
}

template <>
const EventOrder& order_of<DodgeEvent>() {
    // A trait that answers several defences has a place in each of their lists, and the order may
    // differ between them: "Aqliyya" runs before "Champion" on a dodge but after it on a block.
    // Moving a place here changes dodges only.
    static const EventOrder order{"dodge", {
        "Lunge",
        "Assassin",
        "MirrorImage",
        "Mesmer",
        "Shantih",
        "Aqliyya",
        "Champion",
        "Kull",
        "Mubarizun",
        "Elding",
    }};
    return order;
}

template <>
const EventOrder& order_of<BlockEvent>() {
    // "FireShield", "BloodGuard", "Acid_Shield", "Skiagh" and "ShieldMed" stand in this same
    // relative order in the hit list. Here "chest_blue" and "Aqliyya" run in between, while in the
    // hit list the five follow one another directly. A trait that hooks both events needs its
    // place in both lists.
    static const EventOrder order{"block", {
        "PurifyingDisplay",
        "DeathKnight",
        "Pallas",
        "Scutum",
        "Champion",
        "Mubarizun",
        "Weirding",
        "ShieldThrow",
        "Counter",
        "ShieldMirage",
        "Arjuta",
        "FireShield",
        "chest_blue",
        "BloodGuard",
        "Aqliyya",
        "Acid_Shield",
        "Skiagh",
        "ShieldMed",
        "Murmillo",
    }};
    return order;
}

template <>
const EventOrder& order_of<ShrugEvent>() {
    // "PurifyingDisplay" opens this list as it opens the block list. Running first means that its
    // records end up beneath those of the later places: if it and "Champion" both push, the record
    // of "Champion" takes effect before its own. A new place put above it would be buried deeper
    // still.
    static const EventOrder order{"shrug-off", {
        "PurifyingDisplay",
        "Champion",
        "chest_blue",
        "Taugh",
        "VoidChest",
        "Gallus",
        "Tenacity",
        "Aqliyya",
        "DeathKnight",
        "EmeraldArmor",
        "Arjuta",
        "VotiveChest",
        "FlameKnight",
        "Bully",
    }};
    // "DeathKnight" shows how far a title can move between events: it is the second place on a
    // block, yet it comes after "Aqliyya" on a shrug-off.
    return order;
}

template <>
const EventOrder& order_of<HitEvent>() {
    // The defender's buffs come before every trait place, so a trait's hook finds whatever they
    // have already changed in the event. The two "Psychomorphism" places cover an ally being
    // struck and an ally striking. They are separate strings because a hook is tied to one place
    // by its text.
    static const EventOrder order{"hit", {
        "defender's buffs",
        "Humbaba",
        "Batform",
        "PsychicRetort",
        "Psychomorphism, an ally struck",
        "Psychomorphism, an ally striking",
        "Vinakinesis",
        "Rampage",
        "Psiblade",
        "UnstableThirst",
        "AuraManica",
        "Psychokinesis",
        "FrostKnight",
        "Purge",
        "Damunja",
        "Sesha",
        "FireShield",
        "BloodGuard",
        "Acid_Shield",
        "Skiagh",
        "ShieldMed",
        "Arjana",
        "Azar",
        "Elding",
        "Inuk",
        "MavetKa",
        "Aim",
        "Ikami",
        "ArchMagus",
        "Chuluma",
        "Ara",
        "Venite",
        "HitZap",
        "Incinerate",
        "Scourge",
        "PoisonHit",
        "BleedHit",
        "Hemokinesis",
        "Volkite",
        "ChillHit",
        "HitParalysis",
        "HitBlind",
        "BurnHit",
        "Agara",
        "Nartaka",
        "Sorcerer",
        "Thunderblade",
        "DoomBlade",
        "Dianmai",
        "scythescorch",
        "EntangleHit",
        "CorrosionHit",
        "DoomHit",
        "AstralTechnique",
        "scythevine",
        "FireHealing",
        "PoisonPalm",
        "DisruptionHit",
        "TransalChakram",
        "Autoblink",
        "SummonDancingFlesh",
    }};
    // "SummonDancingFlesh" is the last to run, so records it pushes lie in front of those from all
    // the other places of the hit. Appending a new place after it would take that position away.
    return order;
}

// Some titles need more than one moment in the same damage event. "Bloodbath, healing" stands
// fourth, while "Bloodbath, splash" comes much later, and other traits run in between. Merging the
// two places would shift one half of the trait past all of those.
template <>
const EventOrder& order_of<DamageEvent>() {
    // A hook has to give the whole text of its place, suffix included. Registered for this event
    // at plain "Brud" it would match nothing, because the place here is "Brud, damaged"; plain
    // "Brud" is a place of the attack list. A suffix is not required just because a title also
    // appears in another event: "Damunja" and "Batform" stand unsuffixed both here and in the hit
    // list.
    static const EventOrder order{"damage", {
        "FireHealing",
        "PoisonSkin, healing",
        "Bloodcalling",
        "Bloodbath, healing",
        "HealingPoison",
        "HealingFlame",
        "Astrostoicism",
        "Ormjarl",
        "AmplifyPain, the player's",
        "DreadSash",
        "AmplifyPain",
        "VariGore",
        "VariOkopod",
        "VariOkokorpus",
        "VariOkopodBeast",
        "VariLapsi",
        "VariTaggla",
        "VariAstropede",
        "MasterEntangle, damaged",
        "Chamakana",
        "chest_red",
        "ArcingHeat",
        "Mindbreaker",
        "RukfeatherSkirt",
        "Dahan",
        "Skera",
        "Isaz",
        "Shamsar",
        "Immolate",
        "EmeraldEye",
        "Samsi",
        "PiercingLightning",
        "Mindcrush",
        "AstraBlade",
        "Auzom",
        "arcanecurse",
        "deathwound",
        "CrystalHand",
        "numbingcold",
        "sepsis",
        "bloodvenom",
        "ChillingCurse",
        "PiercingVenom",
        "IsaRagna",
        "Rabata",
        "Mindblade",
        "Sitanna",
        "Tikaarak",
        "Rupture",
        "BurningPoison",
        "VilePoison",
        "TaaronKa",
        "Bloodbath, splash",
        "HeavyCleave",
        "BloodVengeance",
        "MasterBleed, damaged",
        "helm_red",
        "Wormform, fire",
        "Koszmar",
        "robe_red",
        "Exultite",
        "PainCleric, damage",
        "BloodRetort",
        "Brud, damaged",
        "Acid_Sash",
        "helm_dark, damaged",
        "Takhal",
        "RobeLight",
        "Gehikul",
        "IllManica, poison",
        "Pyromancy",
        "Stormbringer",
        "Rabbah",
        "VoidMage",
        "Vengati",
        "MalaYuga",
        "Uspori",
        "Envenom",
        "BloodDrinker, blood",
        "Berserker, rage",
        "Gehivah",
        "SkullHelm",
        "Damunja",
        "Feith_Shillelagh",
        "Sioc_Shillelagh",
        "Sahasi",
        "SigilFire",
        "SigilLightning",
        "Alizeh",
        "Psychonaut, teleport",
        "SigilPsychic",
        "BloodMage",
        "SigilAstral",
        "Pyromaniac",
        "robe_earth",
        "Psychonaut, cleansing",
        "robe_astral",
        "robe_swamp",
        "robe_fire",
        "Gothi",
        "Protection_Harm",
        "Protection shatters",
        "MaskApostle",
        "Lochra",
        "Horror",
        "Batform",
    }};
    // "Protection_Harm" runs directly before "Protection shatters". Should both push records,
    // those of the shattering go in front and take effect first. "Psychonaut, teleport" and
    // "Psychonaut, cleansing" follow the same rule, so records of the cleansing would come before
    // those of the teleport.
    return order;
}

template <>
const EventOrder& order_of<DeathEvent>() {
    // Places are told apart by their complete text, and many look alike: "Berserker" and
    // "BerserkerAxe" are two places here, and "Necromancer" in this list is not the "Necromancy"
    // of the floor entry list. Check the exact title before moving or renaming one.
    static const EventOrder order{"death", {
        "Eris",
        "Mask_Flame",
        "DeathKnight",
        "Valr",
        "Kuga",
        "HungryGrave",
        "CrowVisage",
        "IceShah",
        "Plaguemancer",
        "Necromancer",
        "Topheth",
        "Acolyte",
        "Astrohunting",
        "DeathCurse",
        "Uhrata",
        "FeastDeadly",
        "Oozemancer",
        "Berserker",
        "Horror",
        "Vengati",
        "MasterDoom",
        "Doomsayer",
        "ToothedSword",
        "RatManFlourisher",
        "ChannelDeath",
        "Sherkegar",
        "Humbaba",
        "Upuat",
        "LizardVisage",
        "Rabbah",
        "Executioner",
        "Warlock",
        "Eresh",
        "BlightCult",
        "Templar",
        "BerserkerAxe",
        "Destroyer",
        "NinhursServant",
        "VoidMage",
        "EmeraldChakram",
        "Frenzy",
        "stafffire",
        "VileCoup",
        "Exult",
        "NightCrow",
        "ThunderMask",
        "Bolga",
        "CosmicFlail",
        "Azar",
        "AbsorbTime",
        "the survivors' answers",
    }};
    // "the survivors' answers" is a fixed step and closes the list, so the traits' places for the
    // death itself have all run before it. A new trait of this event goes above it to keep that
    // order.
    return order;
}

template <>
const EventOrder& order_of<SurvivorEvent>() {
    // "AbsorbTime" has one place for a fallen ally and another for a fallen enemy, with
    // "FeastCruel" in between, beside its plain place in the death list. That makes three separate
    // hooks, each tied to its own event and text.
    static const EventOrder order{"survivor of a death", {
        "Revenge",
        "Protection_Death",
        "AbsorbTime, an ally fell",
        "FeastCruel",
        "AbsorbTime, an enemy fell",
    }};
    return order;
}

template <>
const EventOrder& order_of<LevelEntryEvent>() {
    // Four of the cult places, "BlightCult", "FlameCult", "GroveCult" and "StarCult", run one
    // after another, but "FulminantCult" comes much later, after "SummonJanin". Take care not to
    // pull it up to the others for tidiness: records pushed by the places in between would then
    // change sides with its own.
    static const EventOrder order{"floor entry", {
        "Zealot",
        "Apophis",
        "Templar",
        "Morlock",
        "Alhaja",
        "Liturgist",
        "Acolyte",
        "Ihra",
        "BurningOoze",
        "Ormjarl",
        "LizardLord",
        "Windblade",
        "Humbaba",
        "Naqui",
        "Sparkform",
        "RatKing",
        "WormMonk",
        "RatBanner",
        "Hobgang",
        "Packmaster",
        "Arsonist",
        "MinionFeast",
        "Shimmergang",
        "WarChant",
        "Necromancy",
        "BlightCult",
        "FlameCult",
        "GroveCult",
        "StarCult",
        "Zahan",
        "Slaghmaster",
        "StaffWarlock",
        "HungryGrave",
        "Amir",
        "Druid",
        "Uspori",
        "Stran",
        "SummonGrika",
        "PoisonFamiliar",
        "SummonRedDragon",
        "Bloodcalling",
        "Dumuzi",
        "Formus",
        "Beastmaster",
        "SummonJanin",
        "FulminantCult",
        "Mura",
        "Hazar",
        "Ninhurs",
    }};
    // There are no fixed steps in this list, only trait titles. The position of a new trait is
    // therefore decided purely by which other traits' hooks and records it must precede or follow.
    return order;
}

template <>
const EventOrder& order_of<StepEvent>() {
    // "worn Vineform" and the plain "Vineform" of the attack and summon lists are different
    // places, so a step hook registered at plain "Vineform" would not be found here. "Trample"
    // comes before its fire, zap and ice variants, as it does in the attack list, though there
    // "Might", "Aim" and "Hazar" run in between.
    static const EventOrder order{"step", {
        "KairosVeil",
        "walking buffs",
        "Dudar",
        "Nartaka",
        "Mindbreaker",
        "Saurian",
        "SnakeCharmer",
        "stafflightning",
        "Windblade",
        "NullChausses",
        "Peltast",
        "Alizeh",
        "Tengri",
        "Shazuza",
        "Kerjata",
        "PurifyingStep",
        "GloveLightning",
        "Gothi",
        "Trample",
        "TrampleFire",
        "TrampleZap",
        "TrampleIce",
        "Mubarizun",
        "MurunaSash",
        "Suwag",
        "worn Vineform",
        "Kendo",
        "Swipe",
        "BloodDance",
        "Kull",
        "GoldenGreaves",
        "Shapeshifter",
        "Starjumper",
        "the enemies' answers",
    }};
    // The enemies' answers come after every place of the player's side of the step. A place added
    // below them would run only once they had been handled, and its records would go in front of
    // theirs.
    return order;
}

template <>
const EventOrder& order_of<WaitEvent>() {
    // Titles are copied letter for letter, with their mixed spelling: "stafffire" and "staffice"
    // are lower case, "staff_earth" has an underscore, and "StaffChaos" and "StaffStar" have
    // capitals. Comparing strings is case-sensitive, so tidying a spelling here without changing
    // the hook would leave the place without a hook.
    static const EventOrder order{"stand-still", {
        "resting buffs",
        "Arbestus",
        "CrowVisage",
        "Sorcerer",
        "Hazar",
        "Saurian",
        "Phoenix",
        "Kairos_Sash",
        "Geistform",
        "Dreamer",
        "Oozemancer",
        "Intabah",
        "Apostle",
        "ShieldMirage",
        "Zahan",
        "staffcrimson",
        "Doomsayer",
        "BloodMage",
        "Angiok",
        "Qamar",
        "StandGround",
        "Unataak",
        "SummonGrika",
        "Cryomancy",
        "GloveIce",
        "Agara",
        "Pyromancy",
        "staff_earth",
        "Morbumancy",
        "stafffire",
        "VilePoison",
        "staffice",
        "stafflightning",
        "StaffChaos",
        "Ascetic",
        "StaffStar",
        "Paragon",
        "Torturer",
        "IllProphet",
        "Frenzied",
        "Tamasa",
        "StaffLife",
        "Parafrost",
        "Gala",
        "Elementalist",
        "Magus",
        "ArchMagus",
        "Hat_Astral",
        "Hat_Psychic",
        "Hat_Poison",
        "Hat_Curse",
        "asclepa",
        "Mesmer",
        "Arborus",
        "Psychokinesis",
        "Vigorlord",
        "robe_wind",
        "CommandBracers",
        "Gehimon",
        "AstralAssassin",
        "Siku",
        "Arba",
        "Mura",
        "Gliva",
        "Druid",
        "Astrohunting",
        "Fawdaa",
        "the enemies' answers",
    }};
    // The resting buffs open the list and the enemies' answers close it, with the trait places
    // between those two fixed steps. Adding a trait at either end would move it outside that
    // frame.
    return order;
}

template <>
const EventOrder& order_of<AnswerEvent>() {
    // The step and stand-still lists each end in one place named "the enemies' answers". The
    // places of the answer event itself are ordered here, so a trait that hooks AnswerEvent is
    // added to this list and not to the other two.
    static const EventOrder order{"enemies' answer", {
        "Seeker",
        "Tracking",
        "Prescience",
        "Gati",
    }};
    return order;
}

template <>
const EventOrder& order_of<SummonEvent>() {
    // "the summoner's own cost" stands in the middle on purpose of order: nine trait places run
    // before it, from "Liturgist" to "Ninhurs". Places from "VariOkokorpus" onward run after it,
    // and records they push take effect ahead of any that the cost step pushed. Decide on which
    // side of the cost a new trait belongs before placing it.
    static const EventOrder order{"summon", {
        "Liturgist",
        "Ormjarl",
        "IceShah",
        "Slime",
        "MinionFeast",
        "Vineform",
        "SnakeCharmer",
        "VileCoup",
        "Ninhurs",
        "the summoner's own cost",
        "VariOkokorpus",
        "VariOkopodBeast",
        "Oozemancy",
        "StaffDruid",
        "EarthMage",
        "FulminantCult",
        "StarCult",
        "StaffStasis",
        "GroveCult",
        "Arsonist",
        "FlameCult",
        "the foes' answers",
    }};
    // "the foes' answers" runs last. The traits with which a single foe reacts to a summon are
    // ordered separately, in the list for FoeSummonEvent.
    return order;
}

template <>
const EventOrder& order_of<SpawnEvent>() {
    // Summoning and spawning are two events with two lists, and titles found in both need not keep
    // their order: "VariOkopodBeast" runs before "VariOkokorpus" here but after it in the summon
    // list. Sorting one list to match the other would change which records take effect first.
    static const EventOrder order{"spawn", {
        "RatKing",
        "SummonRatArchers",
        "SummonSebekPriest",
        "SummonBuds",
        "SummonGranga",
        "KingSummon",
        "SummonZealots",
        "SummonAstropedes",
        "VariAstropede",
        "DisgorgeFireSnake",
        "VariOkopodBeast",
        "VariOkokorpus",
        "VariOkopod",
        "VariTaggla",
        "SummonGoldDemons",
        "SummonMindPalms",
        "SummonSurtmirs",
        "SummonBloodGuard",
        "SummonCrestGuard",
        "SummonScouts",
        "SummonMouth",
        "SummonBrungles",
        "SummonGiliot",
        "SummonAgarites",
        "SummonIcePriests",
        "SummonBurningBody",
        "SummonBramble",
        "SummonEldite",
        "SummonKiggak",
        "SummonThunderPriest",
        "SummonOrchidWretch",
        "SummonSkinPriest",
        "SummonMaskedZealot",
        "SummonGehen",
        "SummonZahrat",
        "SummonFerod",
        "SummonAcroserpents",
        "SummonRukThralls",
        "SummonImps",
        "Hobgang",
        "Packmaster",
        "SummonIrga",
        "FleshRetinue",
        "SummonSebek",
        "SummonUmbralith",
        "Slaghmaster",
    }};
    return order;
}

template <>
const EventOrder& order_of<InvokeEvent>() {
    // Three fixed steps come before any trait: the charges fed by the recital, the counting of the
    // prayer and the player's buffs. Every trait hook of an invocation therefore runs with those
    // steps already done. A trait placed above "the prayer counted" would run before this prayer
    // is included in the count.
    static const EventOrder order{"invocation", {
        "charges fed by the recital",
        "the prayer counted",
        "the player's buffs",
        "Magus",
        "Agara",
        "Gala",
        "Ashem",
        "Baghatar",
        "Azhdaha",
        "Geistform",
        "ChannelDeath",
        "BerserkerStaff",
        "FrenziedChant",
        "Plaguedrinking",
        "Stran",
        "VotiveHelm",
        "VotiveSkirt",
        "VotiveChest",
        "Mehtar",
        "Templar",
        "Morbumancy",
        "Warlock",
        "Sorcerer",
        "Uhrata",
        "Aslan",
        "Alhaja",
        "BheithNochti, the strike",
        "HoodZealot",
        "greenhead",
        "AuroraChant",
        "Kerjata",
        "IceShah",
        "TurbanAbdi",
        "Pyromancy",
        "Cryomancy",
        "staffcrimson",
        "Phoenix",
        "AstralSeeking",
        "Exultite",
        "AmplifiedHealing",
        "BloodRetort",
        "Overgrowth",
        "Acolyte",
        "BloodMage",
        "Albaz",
        "BheithNochti, the upgrade",
        "Slahana",
        "Druid",
        "VileCoup",
        "Necromancy",
        "Liturgist",
        "Oozemancy",
        "ErtHunab",
        "Arsonist",
    }};
    // "BheithNochti" is split into a strike and a later upgrade. If both parts push records, those
    // of the upgrade take effect first, because they are pushed later and so lie in front.
    return order;
}

template <>
const EventOrder& order_of<LevelUpEvent>() {
    // With just two places the queue rule is easy to follow: "Nihang" runs, then "Anroth" runs,
    // and if both push a record, the one from "Anroth" takes effect before the one from "Nihang".
    static const EventOrder order{"glory level-up", {
        "Nihang",
        "Anroth",
    }};
    return order;
}

template <>
const EventOrder& order_of<PickupEvent>() {
    // This list consists of trait titles alone, without a buff place or another fixed step, so a
    // new place is weighed only against the other six or so titles named here.
    static const EventOrder order{"pickup", {
        "Mardok",
        "Dumuzi",
        "Strijela",
        "Virya",
        "Pallas",
        "Ihra",
        "Oros",
    }};
    return order;
}

template <>
const EventOrder& order_of<TurnEvent>() {
    // The unit's buffs stand in the middle, after twenty-two trait places. "AuraCharge" and
    // "AuraInflame" run before them, while "AuraFreeze", "AuraScorch", "AuraSick" and "AuraBleed"
    // run near the end, after them. The auras are thus not one group, and a new one needs a
    // decision about which side of the buffs it belongs on.
    static const EventOrder order{"game turn", {
        "BloodRetort",
        "FrenziedChant",
        "AuroraChant",
        "Plaguedrinking",
        "ChannelDeath",
        "LizardLord",
        "Acid_Necklace",
        "Yu",
        "Hazar",
        "Gala",
        "VariLapsi",
        "VariGore",
        "VariOkopod",
        "VariOkopodBeast",
        "VariOkokorpus",
        "JadeBracers",
        "RatBanner",
        "ProjectiveForce",
        "TealCharge",
        "AuraCharge",
        "AuraInflame",
        "Fawdaa",
        "the unit's buffs",
        "Mehtar",
        "Arborus",
        "MassMind",
        "Stormbringer",
        "Exultite",
        "Frostpulse",
        "GoreTide",
        "Lash",
        "Doomsayer",
        "Formus",
        "Overgrowth",
        "EarthMage",
        "Necromancer",
        "Gallus",
        "Destroyer",
        "WarChant",
        "AmplifiedHealing",
        "Geistform",
        "gorse",
        "Chuluma",
        "SummonBuds",
        "KingSummon",
        "SikuApak",
        "Immolation",
        "Ihra",
        "Static",
        "Ninhurs",
        "IceShah",
        "Oozemancer",
        "BloodMage",
        "Warrior",
        "Secutor",
        "MasterRepulsion",
        "Albaz",
        "greenhead",
        "AuraFreeze",
        "Worshipper",
        "CorrosionAura",
        "DoomAura",
        "EntangleAura",
        "AuraScorch",
        "AuraSick",
        "AuraBleed",
    }};
    // "AuraBleed" runs last, so what it pushes in a turn lies in front of the records of all the
    // other places of the same event.
    return order;
}

template <>
const EventOrder& order_of<BuffEvent>() {
    // "amplification" is a fixed step ahead of all the traits, so a trait's hook runs only when
    // that step is done. A trait placed above it would act on the buff before amplification.
    static const EventOrder order{"buff application", {
        "amplification",
        "Priest",
        "Warrior",
        "Arjana",
        "Yu",
        "Warlock",
        "Ascetic",
        "Shapeshifter",
        "PaintedLoincloth",
        "BerserkerAxe",
        "ThunderMask",
        "Mask_Flame",
        "Mask_Vine",
        "Psychonaut",
        "Mesmer",
        "MasterRepulsion",
        "helm_blue",
        "Mask_Acid",
        "BloodMask",
        "SkullHelm",
        "Paragon",
        "Torturer",
        "Snakeform",
        "PoisonPalm",
        "Dianmai",
        "knifepoison",
        "Vinakinesis",
        "SummonRedDragon",
        "SummonGrika",
        "Parafrost",
        "Daruq",
        "FrostKnight",
        "Surtmir",
        "CrushingFrost",
        "Inuk",
        "IceNecklace",
        "Angiok",
        "Anqarak",
        "AcidKnife",
        "Bloodcalling",
        "knifebleed",
        "Hemokinesis",
        "MalaTora",
        "UrBeast",
        "Plaguemancer",
        "PoisonFamiliar",
        "BloodMage",
        "ArchMagus",
        "Hat_Astral",
        "NightCrow",
    }};
    return order;
}

// ResistEvent and ResistanceEvent are easily confused. This one is labelled "damage modifiers" and
// has a long list; the other is labelled "resistance" and has one place. A hook registered for the
// wrong one of the two names a place that its event does not list.
template <>
const EventOrder& order_of<ResistEvent>() {
    // "AssassinClass" has two places, with "Assassin", "Phoenix" and "Windblade" between them. The
    // attacker's buffs, the defender's Mark and the player's Willpower are fixed steps set among
    // the traits, so a trait's position also decides which of these have already run.
    // "LizardVisage", "Siku" and "Inflexibility", for example, run after all three.
    static const EventOrder order{"damage modifiers", {
        "Spite",
        "Kilij",
        "Myrmidon",
        "Sahasi",
        "Pyromancy",
        "AssassinClass, beside the defender",
        "Assassin",
        "Phoenix",
        "Windblade",
        "AssassinClass, critical",
        "Morbumancy",
        "Slime",
        "chest_taurus",
        "Sunder",
        "Cryomancy",
        "the attacker's buffs",
        "MasterRepulsion",
        "Acid_Necklace",
        "Frenzied",
        "VoidMage",
        "FlameKnight",
        "Baghatar",
        "Elementalist",
        "Pyromaniac",
        "Shantih",
        "the defender's Mark",
        "the player's Willpower",
        "LizardVisage",
        "Siku",
        "Inflexibility",
    }};
    return order;
}

template <>
const EventOrder& order_of<ResistanceEvent>() {
    // Order means nothing with a single place, but the list is still needed: a hook at "DreadAxe"
    // is a fault unless this event lists that place. The same holds for the other lists here that
    // have one entry.
    static const EventOrder order{"resistance", {
        "DreadAxe",
    }};
    return order;
}

template <>
const EventOrder& order_of<DamageChargeEvent>() {
    static const EventOrder order{"damage charges", {
        "Formus",
    }};
    return order;
}

template <>
const EventOrder& order_of<HealEvent>() {
    // "the player's Willpower" closes this list, so every trait that touches a heal runs before
    // it. In the damage modifiers the same step is not the last, and three traits follow it.
    static const EventOrder order{"heal", {
        "AmplifiedHealing",
        "Merzot",
        "Ninhurs",
        "BloodDrinker",
        "GoldenHelm",
        "MavetKa",
        "Gehimon",
        "the player's Willpower",
    }};
    return order;
}

template <>
const EventOrder& order_of<InterventionEvent>() {
    // If several of these push records during one intervention, they take effect from the bottom
    // of the list upward: those of "Apostle" before those of "GoreTide", and those of "Phoenix"
    // last.
    static const EventOrder order{"divine intervention", {
        "Phoenix",
        "Stormbringer",
        "Slime",
        "Valr",
        "Snakeform",
        "MassMind",
        "Frostpulse",
        "Bloodcalling",
        "Kuga",
        "GoreTide",
        "Apostle",
    }};
    return order;
}

template <>
const EventOrder& order_of<TeleportGateEvent>() {
    // The gate is an event apart from the teleport itself. "Starjumper" has a place in both lists,
    // which stands for two hooks; removing one place does not remove the other.
    static const EventOrder order{"teleport gate", {
        "Starjumper",
    }};
    return order;
}

template <>
const EventOrder& order_of<TeleportEvent>() {
    // "Autoblink" runs before "TransalChakram" here, while in the hit list it runs after it. Each
    // order holds for its own event only.
    static const EventOrder order{"teleport", {
        "Shimmergang",
        "Qamar",
        "CosmicDiscplate",
        "Fawdaa",
        "Autoblink",
        "TransalChakram",
        "AstralSeeking",
        "Starjumper",
        "Psychonaut",
    }};
    return order;
}

// The kind reshaping runs before the summon limit is checked.
template <>
const EventOrder& order_of<ReshapeEvent>() {
    // The hooks run one after another on the same event, so a later place meets the kind that an
    // earlier one has already set. Exchanging two places can therefore change which kind is
    // finally summoned.
    static const EventOrder order{"summon reshape", {
        "HungryGrave",
        "Overgrowth",
        "Oozemancer",
        "Gliva",
    }};
    return order;
}

template <>
const EventOrder& order_of<SummonLimitEvent>() {
    // The summon limit is ordered twice: here for the event and in the summon_limit row of
    // stat_order, with "Saurian" before "Ikshana" in both. The two lists are separate data, so a
    // change to one does not reach the other.
    static const EventOrder order{"summon limit", {
        "Saurian",
        "Ikshana",
    }};
    return order;
}

// Only the learned trait's hook runs, so the order only keeps each title's place.
template <>
const EventOrder& order_of<LearnEvent>() {
    // Since a single hook runs for a learned trait, moving an entry has no effect on the rules,
    // and a new title can simply be appended. It cannot be left out, though, as its hook would
    // then name a place that is not listed.
    static const EventOrder order{"learning", {
        "GoreTide",
        "Kuga",
        "AmplifiedHealing",
        "Merzot",
        "WormMonk",
        "Necromancy",
        "BurningOoze",
        "MinionFeast",
        "BlightCult",
        "FlameCult",
        "GroveCult",
        "StarCult",
        "FulminantCult",
        "Shimmergang",
        "Ormjarl",
        "Mura",
        "WarChant",
        "Zahan",
        "Arsonist",
        "PoisonFamiliar",
        "HungryGrave",
        "SummonGrika",
        "SummonRedDragon",
        "Uspori",
        "Bloodcalling",
        "Beastmaster",
        "Anroth",
        "Strijela",
        "Sparkform",
    }};
    return order;
}

template <>
const EventOrder& order_of<BesideEvent>() {
    // "Sunder" also has a place among the damage modifiers. The two hooks are separate, although
    // they share the title.
    static const EventOrder order{"step beside", {
        "Vigilance",
        "Sunder",
    }};
    return order;
}

template <>
const EventOrder& order_of<HitTypeEvent>() {
    // The hit type and the dealt damage type are two events, and "Imp" is the one place in each.
    // The equal names do not clash, because every event type has its own specialisation and its
    // own list.
    static const EventOrder order{"hit type", {
        "Imp",
    }};
    return order;
}

template <>
const EventOrder& order_of<BuffGateEvent>() {
    // As with teleports, the gate has its own list beside that of the buff's application, and
    // "Plaguemancer" stands in both.
    static const EventOrder order{"buff gate", {
        "Plaguemancer",
    }};
    return order;
}

template <>
const EventOrder& order_of<TickEvent>() {
    // "MasterScorch" runs before "Qamar" on a tick; should both push records, those of "Qamar"
    // take effect first.
    static const EventOrder order{"buff tick", {
        "MasterScorch",
        "Qamar",
    }};
    return order;
}

template <>
const EventOrder& order_of<RecoveryEvent>() {
    static const EventOrder order{"natural recovery", {
        "Doomsayer",
    }};
    return order;
}

// The player's traits' bonuses first, then the ally's own traits' inheritance.
template <>
const EventOrder& order_of<AllyGainEvent>() {
    // The boundary lies between "Innervation" and "gorse, inherits". A new bonus from the player's
    // traits goes above it and a new inheritance below it; a bonus added at the very end would run
    // only after the inheriting hooks had done their work.
    static const EventOrder order{"summoned ally", {
        "Beastmaster",
        "PoisonFamiliar",
        "SummonRedDragon",
        "Bloodcalling",
        "SummonGrika",
        "SnakeCharmer",
        "Vigorlord",
        "robe_wind",
        "CommandBracers",
        "Summoner",
        "Invigoration",
        "Innervation",
        "gorse, inherits",
        "SacredSkin, inherits",
        "Psychomorph, inherits",
        "Hemogoblin, inherits",
        "DumuziServant, inherits",
        "OrosAppendage, inherits",
        "MardokBeast, inherits",
    }};
    return order;
}

// The defender's doubling at range, then the attacker's piercing (a tenth, then none).
template <>
const EventOrder& order_of<GuardEvent>() {
    // By these steps a guard of 20 becomes 40 through the doubling at range, 4 once only a tenth
    // of it is left, and 0 if the last place applies as well. The step that leaves nothing stands
    // last, so no later place can raise the guard again.
    static const EventOrder order{"guard", {
        "Myrmidon, guard",
        "Penetration",
        "Sesha, guard",
    }};
    return order;
}

template <>
const EventOrder& order_of<DealtTypeEvent>() {
    static const EventOrder order{"dealt damage type", {
        "Imp",
    }};
    return order;
}

template <>
const EventOrder& order_of<RescueGateEvent>() {
    // The place is "Apophis, rescue", not "Apophis". The plain title is the place of the same
    // trait in the attack and floor entry lists, and a rescue hook registered under it would not
    // match.
    static const EventOrder order{"rescue gate", {
        "Ogham",
        "Apophis, rescue",
    }};
    return order;
}

template <>
const EventOrder& order_of<VigorEvent>() {
    // "Vigorlord" has a plain place in the stand-still and summoned ally lists, and this suffixed
    // one for the vigor gain. Its hook for this event must carry the suffix.
    static const EventOrder order{"vigor gain", {
        "Vigorlord, vigor",
    }};
    return order;
}

template <>
const EventOrder& order_of<FoeSummonEvent>() {
    // This is the list for one foe's reaction to a summon. The summon list has its own closing
    // step for the foes, "the foes' answers", which is a different place of a different event.
    static const EventOrder order{"a foe witnessing a summon", {
        "Warding",
    }};
    return order;
}

template <>
const EventOrder& order_of<SacrificeEvent>() {
    static const EventOrder order{"sacrifice", {
        "Goblin",
    }};
    return order;
}

// Each statistic's modifiers in the order they are added (the sums: the worn buffs' first),
// then each of the player's getters' steps in the order its places change the value. A
// run of buffs' places is looked at buff by buff, in the order the unit wears them.
// Additions of fractions do not commute exactly: keep each new place where it belongs.
const std::vector<std::string_view>& stat_order(Stat s) {
    // Rows are found by position, so they must follow the enumerators of Stat exactly. A row too
    // many does not compile, but a missing one does: every later statistic would then read its
    // neighbour's list and the last would get an empty one. The order inside a row matters because
    // of rounding: in double arithmetic 0.1 + 0.2 + 0.3 gives 0.6000000000000001, while 0.3 + 0.2
    // + 0.1 gives 0.6. The views stay valid because string literals live as long as the program.
    static const std::array<std::vector<std::string_view>, kStatCount> orders = {{
        {  // speed
            "Jin-bu",
            "Freeze",
            "Entangle",
            "Charge with Ikami",
            "Inflame with Frenzied",
            "Dream",
            "Berserk",
            "Jackalform",
            "Batform",
            "Sparkform",
            "Horrorform",
            "Windstrike",
            "Poise with Champion",
            "Mindbreaker",
            "BheithNochti",
            "WormMonk",
            "HelmAmethyst",
            "AttackTwice",
            "robe_wind",
            "WindRibbon",
            "RukfeatherSkirt",
            "Kendo",
            "Kerjata",
            "GoreCleave",
        },
        {  // dodge
            "Freeze",
            "Entangle",
            "Dream",
            "Berserk",
            "Evasion",
            "Anoint",
            "Snakeform",
            "Windstrike",
            "Blind",
            "Repulsion with Mesmer",
            "BheithNochti",
            "Tengri",
            "MindKnight",
            "RobeLight",
            "MirrorImage",
            "Assassin",
            "RapidStrikes",
            "Skera",
        },
        {  // attack
            "Inflame",
            "Poise",
            "Blind",
            "Aim",
            "Skera",
            "Shamsar",
            "BheithNochti",
        },
        {  // damage
            "Jin-bu",
            "Inflame",
            "Sickness",
            "Attune",
            "Anoint",
            "Stasis with NullChausses",
            "Berserk with Berserker",
            "Jackalform",
            "BoulderStyle",
            "Assassin",
            "Might",
            "HelmAmethyst",
            "Shamsar",
            "GoreCleave",
            "RapidStrikes",
            "Samnite",
        },
        {  // block
            "Berserk",
            "Corrosion",
            "Repulsion with MasterRepulsion",
            "Poise",
            "Drakeform",
            "Inflame with GoldenSword",
            "MindKnight",
            "contemplation",
            "Skeleton",
            "Tengri",
            "Weirding",
            "Isaz",
            "LiRen",
            "Murmillo",
        },
        {  // armor
            "Poise",
            "Attune",
            "Refraction",
            "Corrosion",
            "Drakeform",
            "Repulsion with Intabah",
            "Freeze with Parafrost",
            "Inflame with FlameKnight",
            "Charge with Bolga",
            "Stasis with VoidHelm",
            "Doom with MasterDoom",
            "chest_green",
            "Skeleton",
            "Oozemancer",
            "Tengri",
            "contemplation",
            "Immaculate",
            "SciaAxe",
            "Volkite",
            "Rampage",
            "Samnite",
            "Executioner",
            "BoulderStyle, bare main hand",
            "BoulderStyle, two hands, bare off hand",
            "Murmillo",
            "Tenacity",
            "MindKnight",
            "Arjuta",
        },
        {  // encumbrance
            "Rampage",
            "Tenacity",
            "Frostpulse",
            "Gallus",
            "FrostKnight",
        },
        {  // inflex
            "Siku",
            "Imp",
            "Astrohunting",
            "Arjuta",
            "Kendo",
            "Kerjata",
            "MirrorImage",
            "BeastVisage",
            "Berserker",
        },
        {  // weight_carried
            "Gallus",
        },
        {  // inflex_steps
            "Myrmidon",
            "MurunaSash",
            "Crystalform",
        },
        {  // summon_limit
            "Saurian",
            "Ikshana",
        },
        {  // attack_range
            "Psiblade",
            "AstralTechnique",
            "Batform",
            "Anqarak",
            "Snakeform",
            "Wormform",
            "Flameform",
            "Sparkform",
            "Drakeform",
            "Lizardform",
            "Beastform",
            "Wildform",
            "Newtform",
            "Jackalform",
        },
        {  // accuracy_more
            "Eris",
        },
        {  // accuracy_steps
            "Mardok",
            "Koszmar",
            "Elementalist",
        },
        {  // damage_might
            "LizardVisage",
        },
        {  // damage_impetus
            "MindKnightPrestige",
        },
        {  // damage_more
            "Eris",
            "WormMonk",
            "Rampage",
            "Taugh",
        },
        {  // damage_add
            "Mardok",
            "AxeDivine",
        },
        {  // damage_steps
            "CrowVisage",
            "Elementalist",
            "Crystalform",
        },
        {  // dodge_more
            "MindKnightPrestige",
            "Eris",
        },
        {  // dodge_steps
            "LizardVisage",
            "Paralysis",
        },
        {  // dodge_cap
            "Sorcerer",
        },
        {  // armor_more
            "Eris",
            "Tenacity",
        },
        {  // armor_cut
            "BeastVisage",
            "CrowVisage",
        },
        {  // armor_cap
            "Sorcerer",
            "Batform",
            "Sparkform",
            "Horrorform",
            "Jackalform",
            "Crowform",
        },
        {  // block_chance
            "MindKnightPrestige",
            "Isaz",
            "Murmillo",
            "MindKnight",
            "Valr",
            "Pallas",
        },
        {  // block_more
            "Eris",
            "WormMonk",
            "Murmillo",
        },
        {  // block_steps
            "CrowVisage",
        },
        {  // block_cap
            "Sorcerer",
            "Batform",
            "Anqarak",
            "Sparkform",
            "Horrorform",
            "Crowform",
        },
        {  // resist
            "BloodDrinker",
            "Arba",
            "Ape",
            "BeastVisage",
        },
        {  // resist_buffs
            "Plague",
            "Treeform",
            "Vineform",
        },
        {  // speed_held
            "Paralysis",
        },
        {  // speed_scaled
            "LizardVisage",
        },
        {  // speed_capped
            "Yu",
            "Lizardform",
            "Treeform",
        },
    }};
    // The enumerator's value is the row number: 0 gives the speed row, 2 the attack row and 10 the
    // summon_limit row. The subscript of std::array is not checked, so the value must be below
    // kStatCount; a count or sentinel enumerator must not be passed.
    return orders[static_cast<size_t>(s)];
}

}  // namespace quelm
