// Japanese texts and bot names.
#include "text/texts.h"

namespace text {
namespace {

// Follows the English table key by key, and each text uses the same placeholder numbers as its
// English counterpart, though the words around them may move. Filled with 2 and the suffix s2,
// survive reads "2位で生存" here and "Survive 2nd" in English. The suffixes s1 to s4 are all 位, but
// the four keys are still needed so that a suffix key chosen by place finds a text in either
// language. Line breaks need not agree: info_3 takes two lines here and one in English. The parts
// of secret_on join without a space, as Japanese wants none between the words.
constexpr Entry kTexts[] = {
    // Match phases and play.
    {"game_wait", "ゲーム待機中"},
    {"game_wait_ready", "次のゲームを待っています"},
    {"game_ready", "準備してください"},
    {"game_start", "スタート"},
    {"game_specter", "観戦中"},
    {"game_specter2", "観戦中\n次のゲームから参加します"},
    {"game_join", "参加"},
    {"game_join_alret", "[FAED7D]{0}さんがゲームに参加しました"},
    {"game_restart_wait", "ゲームが終了しました\nまもなく再開します"},
    {"game_timeover_human_win", "タイムオーバー\n[6799FF]生存者チームの勝利"},
    {"game_human_win", "ゾンビを全滅させました\n[6799FF]生存者チームの勝利"},
    {"game_zombie_win", "生存者が一人も残っていません\n[FFA7A7]ゾンビチームの勝利"},
    {"game_chatenter", "メッセージを入力"},
    {"game_no_player", "他のプレイヤーがいないため\nもう一度待機します"},
    {"game_jump_zombie_need_hp", "ジャンプするためのHPが足りません"},
    {"game_60sec_limit", "残り60秒"},
    {"game_zombie_speedup", "ゾンビが速くなった！"},
    {"another_action", "他の行動中です"},
    {"game_info_human", "ゾンビから逃げて生き残れ"},
    {"game_info_zombie", "生存者を見つけて感染させろ"},
    {"game_ready_info", "ゲーム開始と同時にゾンビが決まります\n逃げる準備をしよう"},
    {"item_full", "これ以上アイテムを持てません"},

    // Deaths, kill streaks and placings.
    {"game_death_?", "突然死しました"},
    {"game_death_self", "自滅しました"},
    {"game_death_zombie", "{0}に感染させられました"},
    {"game_another_death_?", "{0}さんが突然死しました"},
    {"game_another_death_self", "{0}さんが自滅しました"},
    {"game_another_death_zombie", "{0}さんが{1}に感染させられました"},
    {"tuser", "[F29661]ゾンビ [FFFFFF] {0} "},
    {"t2", "[B2EBF4]ダブル感染！"},
    {"t3", "[6799FF]トリプル感染！"},
    {"t4", "[86E57F]クアドラ感染！"},
    {"t5", "[F29661]ペンタ感染！"},
    {"t6", "[FFA7A7]ヘキサ感染！"},
    {"t7", "[CC3D3D]ヘプタ感染！"},
    {"t8", "[993800]オクタ感染！"},
    {"t9", "[FFB2D9]ノナ感染！"},
    {"t10", "[D1B2FF]デカ感染！"},
    {"t11", "[8041D9]伝説の感染！"},
    {"kill", "キル"},
    {"survive", "[FFA7A7]ゾンビに感染しました\n[BCE55C]{0}{1}[FFFFFF]で生存"},
    {"s1", "位"},
    {"s2", "位"},
    {"s3", "位"},
    {"s4", "位"},

    // Chat, tips and secret mode.
    {"blockchat", "- チャットブロック -"},
    {"info_1", "生存者の装飾はゾンビには見えません"},
    {"info_2", "生存者はアイテムに触れると拾えます"},
    {"info_3", "ゾンビは200秒以内に\n生存者を全員見つけなければなりません"},
    {"secret_on",
     "シークレットモードがオンになりました\n\n観戦者や他のプレイヤーに\nニックネームが表示されません\n生存者の"
     "ニックネームも見えなくなります\n\n1ゲームごとに20コインを使用します"},
    {"secret_off", "シークレットモードがオフになりました"},

    // Servers and rooms.
    {"server_connect_failed", "サーバーに接続できませんでした"},
    {"server_disconnect", "サーバーから切断されました"},
    {"server_connecting", "サーバーに接続中"},
    {"server", "サーバー"},
    {"serverchange", "サーバー変更"},
    {"server_best", "最適"},
    {"server_kor", "韓国"},
    {"server_japan", "日本"},
    {"server_sasia", "東南アジア"},
    {"server_europe", "ヨーロッパ"},
    {"server_east_us", "アメリカ東部"},
    {"server_west_us", "アメリカ西部"},
    {"server_canada", "カナダ"},
    {"server_aus", "オーストラリア"},
    {"server_samerica", "南アメリカ"},
    {"server_in", "インド"},
    {"server_rus", "ロシア"},
    {"server_ruse", "ロシア東部"},
    {"server_single", "シングル"},
    {"server_search", "ゲームを探しています"},
    {"serverfull", "サーバーが満員です\nオフラインモードで接続しました"},
    {"serverdisconnect", "サーバーから切断されました\nオフラインモードで接続しています"},
    {"public", "ランダム公開"},
    {"channel", "チャンネル"},
    {"game_info_join", "チャンネル {0} に接続しました"},
    {"loby_channel_enter", "チャンネル名を入力してください"},

    // Shop.
    {"not_skin", "キャラクターが選択されていません\nキャラクターを選択してください"},
    {"need_coin", "コインが足りません！"},
    {"shop_char_pick", "キャラクターを引くと、選択中のスロットの\nキャラクターが変わります\n続けますか？"},
    {"shop_deco_pick", "装飾を引くと、選択中のスロットの\n装飾が変わります\n続けますか？"},
    {"shop_upgrade_zombie_info",
     "ゾンビを強化すると攻撃力が上がり、ゾンビのエフェクトが変わります\n強化に失敗すると、キャラクターと"
     "装飾が消えてしまいます\n続けますか？"},
    {"shop_deco_dont_pick", "選択中のキャラクターには装飾を付けられません"},
    {"shop_grade_full", "すでに最大まで強化されています"},
    {"shop_pick_zombie", "ゾンビガチャ"},
    {"shop_pick_human", "生存者ガチャ"},
    {"shop_pick_zombie_deco", "ゾンビ装飾ガチャ"},
    {"shop_pick_human_deco", "生存者装飾ガチャ"},
    {"shop_upgrade_zombie", "ゾンビ強化"},
    {"shop_nickchange", "ニックネーム変更"},

    // Nickname.
    {"ui_nickname", "ニックネーム"},
    {"ui_nickname_change", "ニックネーム変更"},
    {"ui_nickname_input", "ニックネームを入力"},
    {"ui_nickname_info", "RQで使う\nニックネームを作成してください"},
    {"ui_nickname_change_info", "ニックネームの変更には2000コインが必要です"},
    {"ui_nickname_length3", "3文字以上入力してください"},
    {"ui_nickname_not", "このニックネームは使用できません"},
    {"ui_nickname_welcome", "ようこそ、{0}さん"},
    {"ui_nickname_change_alret", "ニックネームを{0}に変更しました"},
    {"ui_nickname_exist", "このニックネームはすでに使われています"},
    {"ui_nickname_net", "ニックネームの変更は\nオンラインプレイ中のみできます"},

    // Windows, dialogs, lists and teams.
    {"ui_window_connect", "接続"},
    {"ui_window_ok", "確認"},
    {"ui_window_alert", "お知らせ"},
    {"ui_window_cancle", "キャンセル"},
    {"ui_window_close", "閉じる"},
    {"ui_window_roomname", "チャンネル名"},
    {"ui_window_roomvisible", "シークレットチャンネル"},
    {"ui_custom_roominfo", "参加するチャンネル名を入力してください\nない場合は新しく作成されます"},
    {"ui_not_channel", "チャンネルが見つかりません"},
    {"ui_loby_exit", "本当にロビーから\n退出しますか？"},
    {"ui_game_exit", "本当にゲームを\n終了しますか？"},
    {"ui_userlist", "ユーザーリスト"},
    {"ui_playerlist", "プレイヤーリスト"},
    {"ui_team_zombie", "ゾンビ"},
    {"ui_team_human", "生存者"},
    {"team_human", "[6799FF]生存者チーム"},
    {"team_zombie", "[F29661]ゾンビチーム"},

    // Lobby buttons.
    {"loby_button_start", "スタート"},
    {"loby_button_cutomjoin", "チャンネル"},
    {"loby_button_char", "キャラクター"},
    {"loby_button_shop", "ショップ"},
    {"loby_button_ad", "無料コイン"},
    {"loby_button_server", "サーバー"},
    {"loby_button_option", "オプション"},
    {"loby_button_secret", "シークレット"},
    {"loby_button_chat", "チャット"},
    {"loby_button_block", "ブロック"},
    {"game_button_jump", "ジャンプ"},
    {"game_button_upjump", "大ジャンプ"},
    {"game_button_sit", "しゃがむ"},
    {"game_button_emoticon", "エモート"},
    {"game_button_follow", "追いかける"},

    // Video messages.
    {"ad_fail", "動画を読み込めませんでした\nしばらくしてから再度お試しください"},
    {"ad_cancle", "動画が途中で閉じられたため\nコインは付与されませんでした"},
};

// The names mix hiragana, katakana and kanji, so the font that draws them has to cover all three.
// They run from two characters, such as うみ, to seven, ゾンビハンター. The size() of a view counts bytes,
// not characters: in UTF-8 さくら has 3 characters but 9 bytes. A length limit counted in bytes would
// therefore treat these names more strictly than the English ones, and cutting one at a byte count
// can split a character and leave invalid text. No name stands twice, which the compiler does not
// check.
constexpr std::string_view kBotNames[] = {
    "たろう",       "はなこ",     "さくら",   "ひまわり", "もみじ",     "ゆき",       "そら",           "うみ",
    "かぜ",         "ほし",       "つき",     "ひかり",   "にじ",       "くも",       "ゾンビハンター", "逃げ足名人",
    "かくれんぼ",   "ねこまる",   "いぬまる", "うさぎ",   "たぬき",     "きつね",     "くまさん",       "ぱんだ",
    "ぺんぎん",     "ひよこ",     "こぶた",   "かめきち", "かえる",     "たこやき",   "おにぎり",       "らーめん",
    "おすし",       "てんぷら",   "おもち",   "だんご",   "せんべい",   "まっちゃ",   "みそしる",       "うどん",
    "おそば",       "カレー",     "プリン",   "ドーナツ", "メロンパン", "ショコラ",   "キャラメル",     "マシュマロ",
    "ポテト",       "サムライ",   "忍者",     "侍魂",     "影丸",       "疾風",       "雷電",           "烈火",
    "流星",         "月光",       "陽炎",     "蒼天",     "桜吹雪",     "ハヤテ",     "ユウキ",         "ハルト",
    "ソウタ",       "リク",       "ユイ",     "ミオ",     "アオイ",     "ヒナタ",     "レン",           "カイト",
    "ツバサ",       "ミナト",     "ハルカ",   "ナナミ",   "コハク",     "ヒロシ",     "タケシ",         "ケンタ",
    "まさお",       "けんじ",     "ゆうこ",   "みさき",   "あやか",     "しょうた",   "だいき",         "最後の生存者",
    "逃げるが勝ち", "のんびり屋", "びびり",   "はらぺこ", "ねぼすけ",   "おっちょこ", "ドタバタ",       "こそこそ",
};

}  // namespace

// Has the same form as EnglishTexts, so a caller can treat both tables alike. These texts can go
// through text::Format although it works byte by byte: in UTF-8 the bytes of a Japanese character
// are all 0x80 or above and are never taken for a brace or a digit. So "ようこそ、{0}さん" filled with
// Kai becomes "ようこそ、Kaiさん". For the same reason the braces and digits of a placeholder must be
// typed in ASCII; full-width ones would be copied through as ordinary text.
std::span<const Entry> JapaneseTexts() { return kTexts; }
// Views the array above, whose 96 entries live as long as the program, so neither the span nor a
// name taken from it needs to be copied to outlast a change of language. The order carries no
// meaning in this file, so names can be regrouped, but code that keeps an index instead of the
// name would then see a different one.
std::span<const std::string_view> JapaneseBotNames() { return kBotNames; }

}  // namespace text
