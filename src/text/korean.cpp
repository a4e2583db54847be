// Korean texts and bot names.
#include "text/texts.h"

namespace text {
namespace {

// Each key is the exact string that getLang looks up, so odd spellings such as "game_join_alret"
// or "ui_window_cancle" have to stay as their callers write them; a key that is not found yields
// an empty string. Keys must also be unique, because LangCreate fills its map with emplace, which
// keeps the first text and drops a later one. Marks like {0} and {1} come out of getLang unfilled,
// [6799FF] is inline colour markup and \n breaks the line. With 3 and 위 put into "survive", its
// second line reads 3위로 생존, markup aside. Neighbouring literals, as in "secret_on", join into one
// text with nothing between them.
constexpr Entry kTexts[] = {
    // Match phases and play.
    {"game_wait", "게임 대기 중"},
    {"game_wait_ready", "다음 게임을 기다리는 중"},
    {"game_ready", "준비하세요"},
    {"game_start", "시작"},
    {"game_specter", "관전 중"},
    {"game_specter2", "관전 중\n다음 게임부터 참가합니다"},
    {"game_join", "참가"},
    {"game_join_alret", "[FAED7D]{0}님이 게임에 참가했습니다"},
    {"game_restart_wait", "게임이 끝났습니다\n곧 다시 시작합니다"},
    {"game_timeover_human_win", "시간 종료\n[6799FF]생존자 팀 승리"},
    {"game_human_win", "좀비를 모두 물리쳤습니다\n[6799FF]생존자 팀 승리"},
    {"game_zombie_win", "살아남은 생존자가 없습니다\n[FFA7A7]좀비 팀 승리"},
    {"game_chatenter", "메시지를 입력하세요"},
    {"game_no_player", "다른 플레이어가 없어 다시 대기합니다"},
    {"game_jump_zombie_need_hp", "점프하기에는 HP가 부족합니다"},
    {"game_60sec_limit", "60초 남았습니다"},
    {"game_zombie_speedup", "좀비가 빨라집니다"},
    {"another_action", "다른 행동을 하는 중입니다"},
    {"game_info_human", "좀비를 피해 끝까지 살아남으세요"},
    {"game_info_zombie", "생존자를 찾아 감염시키세요"},
    {"game_ready_info", "게임이 시작되면 좀비가 정해집니다\n도망칠 준비를 하세요"},
    {"item_full", "아이템을 더 가질 수 없습니다"},

    // Deaths, kill streaks and placings.
    {"game_death_?", "갑자기 사망했습니다"},
    {"game_death_self", "스스로 목숨을 잃었습니다"},
    {"game_death_zombie", "{0}에게 감염되었습니다"},
    {"game_another_death_?", "{0}님이 갑자기 사망했습니다"},
    {"game_another_death_self", "{0}님이 스스로 목숨을 잃었습니다"},
    {"game_another_death_zombie", "{0}님이 {1}에게 감염되었습니다"},
    {"tuser", "[F29661]좀비 [FFFFFF] {0} "},
    {"t2", "[B2EBF4]더블 감염!"},
    {"t3", "[6799FF]트리플 감염!"},
    {"t4", "[86E57F]쿼드라 감염!"},
    {"t5", "[F29661]펜타 감염!"},
    {"t6", "[FFA7A7]헥사 감염!"},
    {"t7", "[CC3D3D]헵타 감염!"},
    {"t8", "[993800]옥타 감염!"},
    {"t9", "[FFB2D9]노나 감염!"},
    {"t10", "[D1B2FF]데카 감염!"},
    {"t11", "[8041D9]전설의 감염!"},
    {"kill", "킬"},
    {"survive", "[FFA7A7]좀비에게 감염되었습니다\n[BCE55C]{0}{1}[FFFFFF]로 생존"},
    {"s1", "위"},
    {"s2", "위"},
    {"s3", "위"},
    {"s4", "위"},

    // Chat, tips and secret mode.
    {"blockchat", "- 채팅 차단 -"},
    {"info_1", "생존자의 장식은 좀비에게 보이지 않습니다"},
    {"info_2", "생존자는 아이템에 닿으면 주울 수 있습니다"},
    {"info_3", "좀비는 200초 안에 모든 생존자를 찾아야 합니다"},
    {"secret_on",
     "시크릿 모드가 켜졌습니다\n\n관전자와 다른 플레이어에게\n닉네임이 보이지 않습니다\n생존자의 닉네임도 "
     "볼 수 없습니다\n\n게임마다 20코인이 사용됩니다"},
    {"secret_off", "시크릿 모드가 꺼졌습니다"},

    // Servers and rooms.
    {"server_connect_failed", "서버에 연결하지 못했습니다"},
    {"server_disconnect", "서버와의 연결이 끊어졌습니다"},
    {"server_connecting", "서버에 연결 중"},
    {"server", "서버"},
    {"serverchange", "서버 변경"},
    {"server_best", "최적"},
    {"server_kor", "대한민국"},
    {"server_japan", "일본"},
    {"server_sasia", "동남아시아"},
    {"server_europe", "유럽"},
    {"server_east_us", "미국 동부"},
    {"server_west_us", "미국 서부"},
    {"server_canada", "캐나다"},
    {"server_aus", "호주"},
    {"server_samerica", "남아메리카"},
    {"server_in", "인도"},
    {"server_rus", "러시아"},
    {"server_ruse", "러시아 동부"},
    {"server_single", "싱글"},
    {"server_search", "게임을 찾는 중"},
    {"serverfull", "서버가 가득 찼습니다\n오프라인 모드로 연결되었습니다"},
    {"serverdisconnect", "서버와의 연결이 끊어졌습니다\n오프라인 모드로 연결되었습니다"},
    {"public", "랜덤 공개"},
    {"channel", "채널"},
    {"game_info_join", "{0} 채널에 접속했습니다"},
    {"loby_channel_enter", "채널 이름을 입력해 주세요"},

    // Shop.
    {"not_skin", "선택된 캐릭터가 없습니다\n캐릭터를 선택해 주세요"},
    {"need_coin", "코인이 부족합니다!"},
    {"shop_char_pick", "캐릭터를 뽑으면 선택한 슬롯의 캐릭터가 바뀝니다\n계속하시겠습니까?"},
    {"shop_deco_pick", "장식을 뽑으면 선택한 슬롯의 장식이 바뀝니다\n계속하시겠습니까?"},
    {"shop_upgrade_zombie_info",
     "좀비를 강화하면 공격력이 오르고 좀비 이펙트가 바뀝니다\n강화에 실패하면 캐릭터와 장식이 "
     "사라집니다\n계속하시겠습니까?"},
    {"shop_deco_dont_pick", "선택한 캐릭터에는 장식을 달 수 없습니다"},
    {"shop_grade_full", "이미 최대 단계까지 강화했습니다"},
    {"shop_pick_zombie", "좀비 뽑기"},
    {"shop_pick_human", "생존자 뽑기"},
    {"shop_pick_zombie_deco", "좀비 장식 뽑기"},
    {"shop_pick_human_deco", "생존자 장식 뽑기"},
    {"shop_upgrade_zombie", "좀비 강화"},
    {"shop_nickchange", "닉네임 변경"},

    // Nickname.
    {"ui_nickname", "닉네임"},
    {"ui_nickname_change", "닉네임 변경"},
    {"ui_nickname_input", "닉네임을 입력하세요"},
    {"ui_nickname_info", "RQ에서 사용할\n닉네임을 만들어 주세요"},
    {"ui_nickname_change_info", "닉네임을 바꾸려면 2000코인이 필요합니다"},
    {"ui_nickname_length3", "3글자 이상 입력해 주세요"},
    {"ui_nickname_not", "사용할 수 없는 닉네임입니다"},
    {"ui_nickname_welcome", "{0}님, 환영합니다"},
    {"ui_nickname_change_alret", "닉네임을 {0}(으)로 바꿨습니다"},
    {"ui_nickname_exist", "이미 있는 닉네임입니다"},
    {"ui_nickname_net", "닉네임은 온라인으로\n플레이할 때만 바꿀 수 있습니다"},

    // Windows, dialogs, lists and teams.
    {"ui_window_connect", "접속"},
    {"ui_window_ok", "확인"},
    {"ui_window_alert", "알림"},
    {"ui_window_cancle", "취소"},
    {"ui_window_close", "닫기"},
    {"ui_window_roomname", "채널 이름"},
    {"ui_window_roomvisible", "비밀 채널"},
    {"ui_custom_roominfo", "들어갈 채널의 이름을 입력하세요\n없는 채널이면 새로 만들어집니다"},
    {"ui_not_channel", "채널을 찾을 수 없습니다"},
    {"ui_loby_exit", "정말 로비에서\n나가시겠습니까?"},
    {"ui_game_exit", "정말 게임을\n종료하시겠습니까?"},
    {"ui_userlist", "유저 목록"},
    {"ui_playerlist", "플레이어 목록"},
    {"ui_team_zombie", "좀비"},
    {"ui_team_human", "생존자"},
    {"team_human", "[6799FF]생존자 팀"},
    {"team_zombie", "[F29661]좀비 팀"},

    // Lobby buttons.
    {"loby_button_start", "시작"},
    {"loby_button_cutomjoin", "채널"},
    {"loby_button_char", "캐릭터"},
    {"loby_button_shop", "상점"},
    {"loby_button_ad", "무료 코인"},
    {"loby_button_server", "서버"},
    {"loby_button_option", "옵션"},
    {"loby_button_secret", "시크릿 모드"},
    {"loby_button_chat", "채팅"},
    {"loby_button_block", "차단"},

    // Video messages.
    {"ad_fail", "영상을 불러오지 못했습니다\n잠시 후 다시 시도해 주세요"},
    {"ad_cancle", "영상을 끝까지 보지 않아\n코인을 받지 못했습니다"},
};

// LangManager::getAINAME picks from this list by a random index, so a name's chance depends on how
// often it is listed: one entered twice would come up twice as often. Rows hold seven names, so
// index 0 is 달리는곰 and index 7 is 치킨러버. Inserting, removing or reordering names changes which name
// a given index yields, and a changed length also changes the range of the draw, so a run repeated
// with the same random numbers can name its bots differently. The names are plain text without
// colour markup or placeholders.
constexpr std::string_view kBotNames[] = {
    "달리는곰",   "겁쟁이토끼", "좀비사냥꾼", "생존왕",     "숨바꼭질",   "도망자",     "번개발",
    "치킨러버",   "라면한그릇", "민트초코",   "고구마",     "감자칩",     "떡볶이",     "김밥한줄",
    "붕어빵",     "호떡",       "순대",       "만두",       "찐빵",       "꿀벌",       "다람쥐",
    "고양이",     "강아지",     "햄스터",     "펭귄",       "판다",       "여우",       "늑대",
    "호랑이",     "사자",       "독수리",     "부엉이",     "참새",       "까치",       "거북이",
    "달팽이",     "개구리",     "문어",       "오징어",     "고등어",     "초코칩",     "바나나우유",
    "딸기우유",   "아이스크림", "솜사탕",     "젤리",       "사탕",       "콜라",       "사이다",
    "커피한잔",   "녹차라떼",   "밤하늘",     "별빛",       "달빛",       "햇살",       "바람",
    "구름",       "무지개",     "소나기",     "눈사람",     "봄날",       "여름밤",     "가을하늘",
    "새벽",       "노을",       "파도",       "바다",       "산들바람",   "철수",       "영희",
    "민수",       "지훈",       "서연",       "하준",       "도윤",       "지우",       "서준",
    "하은",       "유진",       "민준",       "예준",       "시우",       "수아",       "지아",
    "은우",       "하린",       "건우",       "준서",       "현우",       "다은",       "소율",
    "태민",       "재현",       "성민",       "동현",       "혜진",       "미나",       "수빈",
    "용감한전사", "은신의달인", "날쌘돌이",   "뚝심",       "깡다구",     "불사조",     "방패",
    "전설의좀비", "무적",       "최강생존자", "행운아",     "꼬마유령",   "잠꾸러기",   "먹보",
    "장난꾸러기", "개굴개굴",   "냥냥펀치",   "멍멍이",     "삐약이",     "쿵쿵",       "후다닥",
    "살금살금",   "두근두근",   "반짝반짝",   "말랑말랑",   "우당탕",     "헐레벌떡",   "허둥지둥",
    "엉금엉금",   "깡충깡충",   "숨은고수",   "동네형",     "옆집누나",   "막내",       "김부장",
};

}  // namespace

// Returns a view of the array above, not a copy. The array and its literals have static storage,
// so the span and the string_views in it stay valid for the whole run; a table built inside this
// function would leave them dangling. The span takes its length from the array type, so a new
// entry needs no count updated here. Texts(1) ends up here, and LangCreate then copies each pair
// into strings of its own.
std::span<const Entry> KoreanTexts() { return kTexts; }
// The same kind of view over the names, reached through BotNames(1). It stands outside the unnamed
// namespace because texts.cpp links to it, while the array itself stays private to this source
// file. AINAME copies the names into LangManager's list, so later draws don't touch this array,
// and an added name is picked up the next time that list is built.
std::span<const std::string_view> KoreanBotNames() { return kBotNames; }

}  // namespace text
