CFLAGS       =  \
				-I@D@ \
				-I@D@/sub

LDFLAGS      = -lkitwin -lX11 -lXext -lwnn -lm 

CC           =	cc 

LINKER       =	cc 

OBJS         =	app.o \
				mainwin.o \
				kinds.o \
				subpanel.o

PROGRAM      = app

SRCS         =	@D@/app.c \
				@D@/mainwin.c \
				@D@/kinds.c \
				@D@/sub/subpanel.c

all:           $(PROGRAM)

$(PROGRAM):    $(OBJS)
				$(LINKER)  $(OBJS) -o $(PROGRAM) $(LDFLAGS)

clean:;        @rm -f $(OBJS) $(PROGRAM)
app.o:
				$(CC) -c $(CFLAGS) @D@/app.c
mainwin.o:
				$(CC) -c $(CFLAGS) @D@/mainwin.c
kinds.o:
				$(CC) -c $(CFLAGS) @D@/kinds.c
subpanel.o:
				$(CC) -c $(CFLAGS) @D@/sub/subpanel.c
